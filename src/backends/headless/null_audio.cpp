/*
 * Keeps the requested rate and channels only when the open succeeds.
 */
#include "backends/headless/null_audio.h"

namespace hf {

bool NullAudioOutput::open(int sampleRate, int channels) {
  if (failToOpen_) return false;
  rate_ = sampleRate;
  channels_ = channels;
  open_ = true;
  return true;
}

}  // namespace hf
