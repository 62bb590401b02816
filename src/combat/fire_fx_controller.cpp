/*
 * Switches the particle object on and off; a showing that does not loop also schedules ParticleOff
 * by its reflected name, so that name must match the one registered in reflect().
 */
#include "combat/fire_fx_controller.h"

#include "platform/core/field_codecs.h"
#include "platform/core/scene_object.h"

namespace hf {

void FireFXController::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("particle", &FireFXController::particle);
  r.method("ParticleOn", &FireFXController::ParticleOn).method("ParticleOff", &FireFXController::ParticleOff);
}

void FireFXController::ParticleOn(bool loop) {
  if (SceneObject* p = particle.get()) p->setActive(true);
  if (!loop) invoke("ParticleOff", kOnceSeconds);
}

void FireFXController::ParticleOff() {
  if (SceneObject* p = particle.get()) p->setActive(false);
}

}  // namespace hf
