/*
 * Looks among the held clips first, then asks the bank and keeps a shared pointer to its answer.
 */
#include "platform/audio/clip_library.h"

namespace hf {

const AudioClip* ClipLibrary::get(std::string_view name) {
  if (auto it = held_.find(name); it != held_.end()) return it->second.get();
  std::shared_ptr<const AudioClip> clip = bank_->clip(name);
  if (!clip) return nullptr;
  return held_.emplace(std::string(name), std::move(clip)).first->second.get();
}

}  // namespace hf
