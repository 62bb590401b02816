// The sound card through SDL: a float stereo device whose callback (on SDL's audio thread) pulls the
// mixed samples from a lock-free ring that the main thread fills after each frame. The game's code
// never runs on the audio thread. Keeps about 60 ms queued; an empty ring plays silence.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/audio_system.h"
#include "platform/audio/sample_ring.h"

namespace hf {

class SdlAudioOutput : public AudioOutput {
 public:
  SdlAudioOutput();
  ~SdlAudioOutput() override;

  bool open(int sampleRate, int channels) override;
  void close() override;
  void setPaused(bool paused) override;
  bool wantsSamples() const override { return device_ != 0; }
  int framesToMix(int elapsed) override;
  void write(const float* interleaved, int frames) override;
  std::string failureReason() const override { return failure_; }

  int queuedFrames() const;
  std::uint64_t underruns() const;  // callbacks that found too little to play

 private:
  static void callback(void* self, std::uint8_t* stream, int bytes);

  std::uint32_t device_ = 0;
  bool subsystemUp_ = false;  // SDL's audio, kept up after a failed open until this output goes
  int channels_ = 2;
  int rate_ = 44100;
  int targetFrames_ = 2646;  // 60 ms at 44.1 kHz
  std::string failure_;
  std::unique_ptr<SampleRing> ring_;
  struct Counters;
  std::unique_ptr<Counters> counters_;
};

}  // namespace hf
