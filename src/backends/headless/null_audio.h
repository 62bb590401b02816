// The silent audio output for headless runs and tests: opens at once (unless told to fail, to test
// the no-device path), takes no samples, and records what it was asked to do.
#pragma once
#include <string>

#include "platform/audio/audio_system.h"

namespace hf {

class NullAudioOutput : public AudioOutput {
 public:
  explicit NullAudioOutput(bool failToOpen = false) : failToOpen_(failToOpen) {}

  bool open(int sampleRate, int channels) override;
  void close() override { open_ = false; }
  void setPaused(bool paused) override { paused_ = paused; }
  std::string failureReason() const override { return failToOpen_ ? "no device in this run" : ""; }

  bool isOpen() const { return open_; }
  bool paused() const { return paused_; }
  int sampleRate() const { return rate_; }
  int channels() const { return channels_; }

 private:
  bool failToOpen_;
  bool open_ = false;
  bool paused_ = false;
  int rate_ = 0;
  int channels_ = 0;
};

}  // namespace hf
