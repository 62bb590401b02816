// Ready-made clip sets by name: a model whose parts are named the way a set expects animates with
// `"preset": NAME` on its Animation; tracks of parts a model lacks are skipped. The engine has no set
// of its own: a game registers its sets once at start-up (AnimPresets::registered()).
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/anim_clip.h"

namespace hf {

class AnimPresets {
 public:
  // A later set of the same name replaces the earlier one.
  void add(std::string name, std::vector<AnimClip> clips);
  // Null for a name it does not have.
  const std::vector<AnimClip>* find(std::string_view name) const;
  std::vector<std::string> names() const;

  static AnimPresets& registered();

 private:
  std::vector<std::pair<std::string, std::vector<AnimClip>>> sets_;
};

// The registered sets: a copy of the clips of that name (empty for an unknown name), and every name.
std::vector<AnimClip> animationPreset(std::string_view name);
std::vector<std::string> animationPresetNames();

}  // namespace hf
