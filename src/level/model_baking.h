// Turns a still model built of parts (a house, a tree, a fence, a flower) into one mesh with a colour
// per vertex, drawn by the model's own object: one renderer and one blob shadow where there were a
// dozen, and copies of one model share their mesh. Parts that glow (unlit), show through, or carry more
// than their renderer (lights, rotators, texts) stay as they are. Models that move their parts
// (animated creatures, people) are not baked.
#pragma once
#include "platform/core/component.h"

namespace hf {

class BakeModel : public Component {
  HF_COMPONENT(BakeModel, Component)
 public:
  static void reflect(Reflector& r);

  bool castShadows = false;  // whether the baked model casts a blob shadow

  int bakedParts() const { return baked_; }

  static void resetStatics();  // forgets the meshes shared between copies
  void awake() override;
  void start() override;

 private:
  int baked_ = 0;
};

}  // namespace hf
