// Audio: the manager of named audio events (play with volume, delay and start time; stop with a
// fade-out; is-playing), audio sources and one-shot clips at a point, all mixed by the program from
// synthesised clips. The events and clips are the game's (sound_bank.h); the device side (SDL, or
// silence) is an AudioOutput behind it.
// Sound runs on real time: a paused game (time scale near 0) still plays; a paused app is muted and
// its voices wait. Everything here is main-thread only; only the output's device thread reads samples.
#pragma once
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio/audio_bus.h"
#include "platform/audio/mixer.h"
#include "platform/core/engine_system.h"
#include "platform/core/math.h"

namespace hf {

class Engine;
class AudioSource;
class AudioListener;
class ClipLibrary;
class SoundBank;

// What actually plays the mixed samples: a sound card, or nothing (headless).
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual bool open(int sampleRate, int channels) = 0;
  virtual void close() = 0;
  virtual void setPaused(bool paused) = 0;

  // Whether it wants mixed samples at all; a silent output says no, and the mixer only keeps time.
  virtual bool wantsSamples() const { return false; }
  // How many frames to mix now, when `elapsed` frames of real time have passed since the last call
  // (a device tops its queue up to a steady delay). write() then gets them, interleaved stereo.
  virtual int framesToMix(int elapsed) { return elapsed; }
  virtual void write(const float* /*interleaved*/, int /*frames*/) {}
  // Why open() failed, for the one warning.
  virtual std::string failureReason() const { return {}; }
};

class AudioSystem : public EngineSystem {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;

  // With the bank the game registered, or one of its own (which must outlive the system).
  AudioSystem(Engine& engine, std::unique_ptr<AudioOutput> output);
  AudioSystem(Engine& engine, std::unique_ptr<AudioOutput> output, const SoundBank& sounds);
  ~AudioSystem() override;

  // Makes every clip of the bank on a worker thread, music and the other loops first, so that none is
  // synthesised in the frame that first plays it; the worker starts when the first frame is done, so
  // it takes nothing from the start. A clip asked for before the worker reaches it is made then (as
  // without this); where no thread can be started, every clip is made when first asked for.
  void prepareClipsAhead();

  // Named events of the sound bank. An unknown name logs one warning and plays nothing.
  void play(std::string_view event, float volume = 1.f, float delay = 0.f, float startTime = 0.f);
  void stop(std::string_view event, float fadeOutSeconds = 0.f);
  bool isPlaying(std::string_view event) const;
  // A clip by name, once, at a point of the world.
  void playClipAtPoint(std::string_view clip, const Vec3& position, float volume = 1.f);

  // The sound of a ui press (the bank's uiPressClip), if the bank names one.
  void playUiPress();

  // Bus volumes follow the player's settings ("Audio.MusicVolume", "Audio.SFXVolume"), 0..1.
  void setBusVolume(AudioBus bus, float volume);
  float busVolume(AudioBus bus) const;

  // The events started since the last clear, in order (tests read this): the last kPlayedKept at
  // least, so that hours of play keep no more than a few thousand names.
  static constexpr std::size_t kPlayedKept = 4096;
  const std::vector<std::string>& playedEvents() const { return played_; }
  void clearPlayedEvents() { played_.clear(); }

  // The voices an event has now (fading ones too), oldest first; tests and the inspector read them.
  std::vector<VoiceState> eventVoices(std::string_view event) const;
  // True when no device could be opened, or the output is a silent one.
  bool silent() const;
  bool muted() const { return muted_; }
  ClipLibrary& clips();
  const Mixer& mixer() const;
  // Mixes the next `frames` frames into `out` (interleaved stereo) and moves every voice on; what the
  // device gets after each frame. Tests call it to listen to a block.
  void mix(float* out, int frames);

  // Source side: audio sources and listeners call these.
  VoiceId startSource(AudioSource& source, float delay = 0.f);
  VoiceId playOneShot(std::string_view clip, AudioBus bus, float volume, float pitch = 1.f, float pan = 0.f);
  void stopVoice(VoiceId id, float fadeOutSeconds = 0.f);
  bool voicePlaying(VoiceId id) const;
  void setListener(AudioListener* listener);
  void clearListener(const AudioListener* listener);

  void endFrame() override;
  void appPaused(bool paused) override;
  // A scene change fades the sounds out, but looping music goes on into the next scene until that
  // scene's first frame is done; an event the new scene plays again then goes on where it was, without
  // starting over (music shared by two scenes sounds as one piece), and the rest fades out.
  void sceneUnloading() override;

 protected:
  Engine& engine_;
  std::unique_ptr<AudioOutput> output_;
  std::vector<std::string> played_;

 private:
  struct State;
  const AudioClip* clipOrWarn(std::string_view name);
  void followPrefs();
  void syncSources();
  bool listenerPose(Vec3& position, Vec3& right) const;
  void applyBusGains();

  std::unique_ptr<State> state_;
  bool muted_ = false;
  void startPreparing();
  bool prepareAhead_ = false;
  std::atomic<bool> stopPreparing_{false};
  std::thread preparer_;  // joined before the system goes
};

// How loud and where a sound at `at` is for a listener at `listener` whose right is `right`:
// full volume within 5 units, then falling with distance, silent past 60; pan from the side.
struct SpatialMix {
  float gain = 1.f;
  float pan = 0.f;
};
SpatialMix spatialize(const Vec3& listener, const Vec3& right, const Vec3& at);

}  // namespace hf
