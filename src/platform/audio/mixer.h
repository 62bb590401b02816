// The software mixer: voices (a clip with volume, pitch, pan, loop, start delay, start offset and
// fade-out) summed into float stereo on two buses. It knows nothing of events, sources or devices;
// the audio system drives it. Without a device it can move its voices on in time without mixing.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/audio/audio_bus.h"
#include "platform/audio/audio_clip.h"

namespace hf {

using VoiceId = std::uint32_t;  // 0 is never a voice

struct VoiceParams {
  const AudioClip* clip = nullptr;
  AudioBus bus = AudioBus::Effects;
  float volume = 1.f;
  float pitch = 1.f;  // playback rate: 2 is an octave up and twice as fast
  float pan = 0.f;    // -1 left .. 1 right
  bool loop = false;
  float delay = 0.f;      // seconds of silence before it starts
  float startTime = 0.f;  // seconds into the clip where it starts
};

struct VoiceState {
  VoiceId id = 0;
  VoiceParams params;
  double position = 0;     // frames into the clip
  double delayFrames = 0;  // left before it starts
  double fadeFrames = 0;   // left of a fade-out; 0 when not fading
  double fadeLength = 0;
  bool fading() const { return fadeLength > 0; }
  float fadeGain() const { return fading() ? static_cast<float>(fadeFrames / fadeLength) : 1.f; }
  double clipSeconds() const { return params.clip ? position / params.clip->sampleRate : 0; }
};

class Mixer {
 public:
  static constexpr int kMaxVoices = 48;

  explicit Mixer(int sampleRate = 44100) : rate_(sampleRate) {}

  // A new voice; over the limit the oldest effects voice (else the oldest voice) makes room. 0 when
  // the parameters name no clip.
  VoiceId start(const VoiceParams& params);
  // Fades out over `fadeSeconds` (0: at once). Unknown ids are ignored.
  void stop(VoiceId id, float fadeSeconds = 0.f);
  void stopAll(float fadeSeconds = 0.f);
  // Alive and not fading out.
  bool playing(VoiceId id) const;
  bool alive(VoiceId id) const { return find(id) != nullptr; }
  const VoiceState* find(VoiceId id) const;
  VoiceState* find(VoiceId id);
  const std::vector<VoiceState>& voices() const { return voices_; }

  void setBusGain(AudioBus bus, float gain) { busGain_[static_cast<int>(bus)] = gain; }
  float busGain(AudioBus bus) const { return busGain_[static_cast<int>(bus)]; }

  // Writes `frames` stereo frames (interleaved, overwriting `out`) and moves the voices on.
  void mix(float* out, int frames);
  // Moves the voices on by `frames` without making sound.
  void advance(int frames);
  int sampleRate() const { return rate_; }

 private:
  template <bool Render>
  void run(float* out, int frames);

  int rate_;
  float busGain_[2] = {1.f, 1.f};
  std::vector<VoiceState> voices_;
  VoiceId next_ = 1;
};

}  // namespace hf
