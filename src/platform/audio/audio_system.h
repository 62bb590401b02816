// Audio: the manager of named audio events (play with volume, delay and start time; stop with a
// fade-out; is-playing), audio sources and one-shot clips at a point, all mixed by the program from
// synthesised clips. The device side (SDL, or silence) is an AudioOutput behind it.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/math.h"

namespace hf {

class Engine;

// What actually plays the mixed samples: a sound card, or nothing (headless).
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual bool open(int sampleRate, int channels) = 0;
  virtual void close() = 0;
  virtual void setPaused(bool paused) = 0;
};

enum class AudioBus { Music, Effects };

class AudioSystem : public EngineSystem {
 public:
  AudioSystem(Engine& engine, std::unique_ptr<AudioOutput> output);
  ~AudioSystem() override;

  // Named events ("Track1", "Score", "TrackHit", ...). An unknown name logs one warning and plays nothing.
  void play(std::string_view event, float volume = 1.f, float delay = 0.f, float startTime = 0.f);
  void stop(std::string_view event, float fadeOutSeconds = 0.f);
  bool isPlaying(std::string_view event) const;
  // A clip by name, once, at a point of the world.
  void playClipAtPoint(std::string_view clip, const Vec3& position, float volume = 1.f);

  // Bus volumes follow the player's settings ("Audio.MusicVolume", "Audio.SFXVolume"), 0..1.
  void setBusVolume(AudioBus bus, float volume);
  float busVolume(AudioBus bus) const;

  // Every event started since the last clear, in order (tests read this).
  const std::vector<std::string>& playedEvents() const { return played_; }
  void clearPlayedEvents() { played_.clear(); }

 protected:
  Engine& engine_;
  std::unique_ptr<AudioOutput> output_;
  std::vector<std::string> played_;
};

}  // namespace hf
