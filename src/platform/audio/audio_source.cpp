/*
 * Components that turn scene and script calls into requests to the engine's audio system, which
 * owns the voices. A source remembers just the number of its latest voice, and play, stop and
 * isPlaying work through it; enabling and disabling lead to the same calls. The event player keeps
 * no number and goes by event name.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"

namespace hf {

void AudioSource::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("spatial", &AudioSource::spatial)
      .field("music", &AudioSource::music)
      .method("Play", &AudioSource::Play)
      .method("Stop", &AudioSource::Stop);
}

AudioSystem* AudioSource::audio() const { return engine().system<AudioSystem>(); }

void AudioSource::play() { playDelayed(0.f); }

void AudioSource::playDelayed(float seconds) {
  AudioSystem* a = audio();
  if (!a) return;
  // The old voice fades out before its number is overwritten, so playing again restarts the sound
  // instead of layering it.
  if (voice_) a->stopVoice(voice_, 0.01f);
  voice_ = a->startSource(*this, seconds);
}

void AudioSource::stop() {
  if (AudioSystem* a = audio(); a && voice_) a->stopVoice(voice_, 0.01f);  // a very short fade: no click
  // With the number gone, isPlaying turns false at once, even while the fade is still sounding.
  voice_ = 0;
}

bool AudioSource::isPlaying() const {
  const AudioSystem* a = audio();
  return a && voice_ && a->voicePlaying(voice_);
}

void AudioSource::playOneShot(const std::string& clipName, float volumeScale) {
  // Volume, pitch and bus are read just here and the voice number is dropped, so stop() and later
  // field changes don't reach this sound.
  if (AudioSystem* a = audio())
    a->playOneShot(clipName, music ? AudioBus::Music : AudioBus::Effects, volume * volumeScale, pitch);
}

void AudioSource::onEnable() {
  if (playOnAwake && !clip.empty()) play();
}

void AudioSource::onDisable() { stop(); }

void AudioListener::reflect(Reflector& r) { Base::reflect(r); }

void AudioListener::onEnable() {
  if (AudioSystem* a = engine().system<AudioSystem>()) a->setListener(this);
}

void AudioListener::onDisable() {
  if (AudioSystem* a = engine().system<AudioSystem>()) a->clearListener(this);
}

void AudioEventPlayer::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("event", &AudioEventPlayer::event)
      .field("volume", &AudioEventPlayer::volume)
      .field("playOnStart", &AudioEventPlayer::playOnStart)
      .field("stopOnDisable", &AudioEventPlayer::stopOnDisable)
      .field("fadeOut", &AudioEventPlayer::fadeOut)
      .method("Play", &AudioEventPlayer::Play)
      .method("Stop", &AudioEventPlayer::Stop);
}

void AudioEventPlayer::Play() {
  if (AudioSystem* a = engine().system<AudioSystem>()) a->play(event, volume);
}

void AudioEventPlayer::Stop() {
  // Stopping goes by name, so it also ends voices of this event that other code started.
  if (AudioSystem* a = engine().system<AudioSystem>()) a->stop(event, fadeOut);
}

void AudioEventPlayer::start() {
  if (playOnStart) Play();
}

void AudioEventPlayer::onDisable() {
  if (stopOnDisable) Stop();
}

void registerAudioTypes() {
  TypeRegistry::global().add<AudioSource>();
  TypeRegistry::global().add<AudioListener>();
  TypeRegistry::global().add<AudioEventPlayer>();
}

}  // namespace hf
