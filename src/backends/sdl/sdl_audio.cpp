#include "backends/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace hf {

struct SdlAudioOutput::Counters {
  std::atomic<std::uint64_t> underruns{0};
};

SdlAudioOutput::SdlAudioOutput() : counters_(std::make_unique<Counters>()) {}

SdlAudioOutput::~SdlAudioOutput() {
  close();
  if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOutput::open(int sampleRate, int channels) {
  if (device_) return true;
  if (!subsystemUp_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      failure_ = SDL_GetError();
      return false;
    }
    subsystemUp_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = static_cast<Uint8>(channels);
  want.samples = 1024;
  want.callback = &SdlAudioOutput::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // SDL converts for us if the card wants another format; the rate and channels stay ours.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    // SDL's audio stays up until this output goes: quitting it waits for ALSA's device watcher
    // (up to 0.1 s), which would hold up the start of a game without a sound card.
    failure_ = SDL_GetError();
    return false;
  }
  rate_ = sampleRate;
  channels_ = channels;
  targetFrames_ = std::max(rate_ * 60 / 1000, static_cast<int>(have.samples) * 2);
  // Room for well over the target, so a slow frame can still top up.
  ring_ = std::make_unique<SampleRing>(static_cast<std::size_t>(targetFrames_) * 8 * channels_);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioOutput::close() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);  // waits for the callback to finish
  device_ = 0;
  ring_.reset();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystemUp_ = false;
}

void SdlAudioOutput::setPaused(bool paused) {
  if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

int SdlAudioOutput::queuedFrames() const { return ring_ ? static_cast<int>(ring_->size()) / channels_ : 0; }

std::uint64_t SdlAudioOutput::underruns() const { return counters_->underruns.load(); }

int SdlAudioOutput::framesToMix(int elapsed) {
  if (!ring_) return 0;
  const int queued = queuedFrames();
  const int room = static_cast<int>(ring_->capacity()) / channels_ - queued;
  // Follow real time, but never let the queue run dry or grow far past the target delay.
  int n = std::max(elapsed, targetFrames_ - queued);
  n = std::min(n, std::max(0, 2 * targetFrames_ - queued));
  return std::clamp(n, 0, room);
}

void SdlAudioOutput::write(const float* interleaved, int frames) {
  if (ring_ && frames > 0) ring_->write(interleaved, static_cast<std::size_t>(frames) * channels_);
}

void SdlAudioOutput::callback(void* self, std::uint8_t* stream, int bytes) {
  auto* out = static_cast<SdlAudioOutput*>(self);
  auto* samples = reinterpret_cast<float*>(stream);
  const auto wanted = static_cast<std::size_t>(bytes) / sizeof(float);
  const std::size_t got = out->ring_ ? out->ring_->read(samples, wanted) : 0;
  if (got < wanted) {
    std::memset(samples + got, 0, (wanted - got) * sizeof(float));
    out->counters_->underruns.fetch_add(1, std::memory_order_relaxed);
  }
}

}  // namespace hf
