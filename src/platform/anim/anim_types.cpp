/*
 * Adds Animation and Animator to the global TypeRegistry when registerAnimTypes() is called.
 */
#include "platform/anim/anim_types.h"

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"

namespace hf {

void registerAnimTypes() {
  TypeRegistry::global().add<Animation>();
  TypeRegistry::global().add<Animator>();
}

}  // namespace hf
