/*
 * Keeps a list of voices and, for each block of output frames, moves them on through their clips.
 * start and stop only edit that list and its counters; mix and advance both go through run,
 * compiled once with rendering and once without, so delays, fades and clip ends are counted either
 * way. A voice that ends is marked during the walk and erased after it. Clips are held by plain
 * pointer, so a clip must outlive its voices. Nothing here locks, so calls from several threads
 * need guarding outside.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace hf {

VoiceId Mixer::start(const VoiceParams& params) {
  if (!params.clip || params.clip->samples.empty()) return 0;
  if (voices_.size() >= kMaxVoices) {
    // New voices are appended and erasing keeps the order, so the first match is the oldest
    // effects voice.
    auto victim = std::find_if(voices_.begin(), voices_.end(),
                               [](const VoiceState& v) { return v.params.bus == AudioBus::Effects; });
    voices_.erase(victim != voices_.end() ? victim : voices_.begin());
  }
  VoiceState v;
  v.id = next_++;
  // 0 means no voice, so the counter steps over it when it wraps round.
  if (next_ == 0) next_ = 1;
  v.params = params;
  // clamp would let NaN through, so a pitch that is not finite becomes 1 first.
  v.params.pitch = std::clamp(std::isfinite(params.pitch) ? params.pitch : 1.f, 0.05f, 8.f);
  // The delay is counted in output frames, the start position in the clip's own: with output at
  // 44100 and a clip at 22050, half a second is 22050 frames of delay but 11025 samples into the
  // clip.
  v.delayFrames = std::max(0.f, params.delay) * static_cast<double>(rate_);
  const double len = static_cast<double>(params.clip->samples.size());
  double at = std::max(0.f, params.startTime) * static_cast<double>(params.clip->sampleRate);
  if (params.loop) at = std::fmod(at, len);
  v.position = at;
  if (!params.loop && at >= len) return 0;  // starts past its end: nothing to hear
  voices_.push_back(v);
  return v.id;
}

void Mixer::stop(VoiceId id, float fadeSeconds) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [id](const VoiceState& v) { return v.id == id; });
  if (it == voices_.end()) return;
  const double frames = std::max(0.f, fadeSeconds) * static_cast<double>(rate_);
  // A voice still waiting out its delay has made no sound yet: a fade would only delay its end.
  if (frames < 1 || it->delayFrames > 0) {
    voices_.erase(it);
    return;
  }
  if (it->fading() && it->fadeFrames <= frames) return;  // already fading out faster
  it->fadeFrames = frames;
  it->fadeLength = frames;
}

void Mixer::stopAll(float fadeSeconds) {
  // stop can erase from voices_, which would invalidate a walk over it, so the ids are copied
  // first.
  std::vector<VoiceId> ids;
  for (const auto& v : voices_) ids.push_back(v.id);
  for (VoiceId id : ids) stop(id, fadeSeconds);
}

bool Mixer::playing(VoiceId id) const {
  const VoiceState* v = find(id);
  return v && !v->fading();
}

const VoiceState* Mixer::find(VoiceId id) const {
  for (const auto& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

// The pointer leads into voices_, so a later start, stop, mix or advance can leave it dangling;
// keep the id instead.
VoiceState* Mixer::find(VoiceId id) {
  for (auto& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

void Mixer::mix(float* out, int frames) {
  std::fill(out, out + 2 * std::max(0, frames), 0.f);
  run<true>(out, frames);
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

void Mixer::advance(int frames) { run<false>(nullptr, frames); }

namespace {

// Adds one voice into `out` from frame `from`; true when the voice has ended.
bool renderVoice(VoiceState& v, float* out, int from, int frames, double step, float left, float right) {
  const std::vector<float>& s = v.params.clip->samples;
  const double len = static_cast<double>(s.size());
  for (int i = from; i < frames; ++i) {
    if (v.position >= len) {
      if (!v.params.loop) return true;
      v.position = std::fmod(v.position, len);
    }
    float fade = 1.f;
    if (v.fading()) {
      if (v.fadeFrames <= 0) return true;
      fade = static_cast<float>(v.fadeFrames / v.fadeLength);
      v.fadeFrames -= 1;
    }
    const auto a = static_cast<std::size_t>(v.position);
    const float frac = static_cast<float>(v.position - static_cast<double>(a));
    // At position 10.25 the result is three quarters of s[10] and a quarter of s[11]. After the
    // last sample a loop blends into its first, a one-shot into silence.
    const float next = a + 1 < s.size() ? s[a + 1] : (v.params.loop ? s[0] : 0.f);
    const float sample = (s[a] + (next - s[a]) * frac) * fade;
    out[2 * i] += sample * left;
    out[2 * i + 1] += sample * right;
    v.position += step;
  }
  return (!v.params.loop && v.position >= len) || (v.fading() && v.fadeFrames <= 0);
}

// Moves one voice on by `n` frames without sound; true when it has ended.
bool skipVoice(VoiceState& v, int n, double step) {
  const double len = static_cast<double>(v.params.clip->samples.size());
  if (v.fading()) {
    if (v.fadeFrames <= n) return true;
    v.fadeFrames -= n;
  }
  v.position += step * n;
  if (v.position >= len) {
    if (!v.params.loop) return true;
    v.position = std::fmod(v.position, len);
  }
  return false;
}

}  // namespace

template <bool Render>
void Mixer::run(float* out, int frames) {
  if (frames <= 0) return;
  for (auto& v : voices_) {
    // Clip samples per output frame: pitch 2 on a 22050 Hz clip at 44100 output gives 1.
    const double step = v.params.pitch * v.params.clip->sampleRate / static_cast<double>(rate_);
    int from = 0;
    if (v.delayFrames > 0) {
      // With 600 frames of delay and a block of 512, the whole block stays silent and 88 remain;
      // with 100.5 left, the voice starts at frame 101.
      from = static_cast<int>(std::min<double>(frames, std::ceil(v.delayFrames)));
      v.delayFrames = std::max(0.0, v.delayFrames - from);
    }
    bool ended = false;
    if constexpr (Render) {
      const float gain = std::max(0.f, v.params.volume) * busGain_[static_cast<int>(v.params.bus)];
      // Centre gives a quarter of pi, where cosine and sine are both 0.7071; times the root of 2
      // each side gets the plain gain. Hard left gives 1.414 and 0.
      const float angle = (std::clamp(v.params.pan, -1.f, 1.f) + 1.f) * 0.25f * 3.14159265f;  // equal power
      ended = renderVoice(v, out, from, frames, step, gain * std::cos(angle) * 1.41421356f,
                          gain * std::sin(angle) * 1.41421356f);
    } else {
      ended = from < frames && skipVoice(v, frames - from, step);
    }
    if (ended) v.fadeLength = -1;  // marks it for removal below
  }
  std::erase_if(voices_, [](const VoiceState& v) { return v.fadeLength < 0; });
}

}  // namespace hf
