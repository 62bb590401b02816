/*
 * Keeps clip sets as name and clips pairs in the order they were first added, searched from the
 * front. The free functions at the end work on the one shared instance.
 */
#include "platform/anim/anim_presets.h"

namespace hf {

void AnimPresets::add(std::string name, std::vector<AnimClip> clips) {
  for (auto& [n, set] : sets_)
    if (n == name) {
      // The replaced set keeps its place in names().
      set = std::move(clips);
      return;
    }
  sets_.emplace_back(std::move(name), std::move(clips));
}

// The pointer leads into sets_, so a later add() can invalidate it; animationPreset() hands out a
// copy instead.
const std::vector<AnimClip>* AnimPresets::find(std::string_view name) const {
  for (const auto& [n, set] : sets_)
    if (n == name) return &set;
  return nullptr;
}

std::vector<std::string> AnimPresets::names() const {
  std::vector<std::string> out;
  for (const auto& [n, set] : sets_) out.push_back(n);
  return out;
}

AnimPresets& AnimPresets::registered() {
  static AnimPresets presets;
  return presets;
}

std::vector<AnimClip> animationPreset(std::string_view name) {
  const std::vector<AnimClip>* set = AnimPresets::registered().find(name);
  return set ? *set : std::vector<AnimClip>{};
}

std::vector<std::string> animationPresetNames() { return AnimPresets::registered().names(); }

}  // namespace hf
