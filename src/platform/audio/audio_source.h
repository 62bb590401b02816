// Audio components: a source that plays a named clip on its object (volume, pitch, loop, play on
// awake, optionally placed in the world), the listener whose place pans world sounds, and a player of
// a named audio event for scene files (menu music). They do nothing when the engine has no audio.
#pragma once
#include <string>

#include "platform/audio/mixer.h"
#include "platform/core/component.h"

namespace hf {

class AudioSystem;

class AudioSource : public Component {
  HF_COMPONENT(AudioSource, Component)
 public:
  static void reflect(Reflector& r);

  std::string clip;          // a clip name of the sound bank; empty plays nothing
  float volume = 1.f;        // 0..1; changes apply while playing
  float pitch = 1.f;         // changes apply while playing
  bool loop = false;
  bool playOnAwake = true;   // plays when enabled
  bool spatial = false;      // panned and attenuated from the object's place
  bool music = false;        // on the music bus instead of effects

  void play();
  void playDelayed(float seconds);
  void stop();
  bool isPlaying() const;
  // The clip once at `volumeScale` × volume, beside whatever this source plays; not counted by isPlaying.
  void playOneShot(const std::string& clipName, float volumeScale = 1.f);
  void Play() { play(); }
  void Stop() { stop(); }

  void onEnable() override;
  void onDisable() override;

  VoiceId voice() const { return voice_; }

 private:
  AudioSystem* audio() const;
  VoiceId voice_ = 0;
};

// The ears: usually on the camera. Without one, the object tagged "MainCamera" listens.
class AudioListener : public Component {
  HF_COMPONENT(AudioListener, Component)
 public:
  static void reflect(Reflector& r);
  void onEnable() override;
  void onDisable() override;
};

// Plays a named audio event when it starts (or on "Play"), and stops it when disabled.
class AudioEventPlayer : public Component {
  HF_COMPONENT(AudioEventPlayer, Component)
 public:
  static void reflect(Reflector& r);
  std::string event;
  float volume = 1.f;
  bool playOnStart = true;
  bool stopOnDisable = true;
  float fadeOut = 0.5f;

  void Play();
  void Stop();
  void start() override;
  void onDisable() override;
};

// Lets scene files name the audio components.
void registerAudioTypes();

}  // namespace hf
