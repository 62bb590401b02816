/*
 * Applies small changes to an object frame by frame: the rotators turn its transform, and the
 * flicker writes a Light's intensity computed from position and scaled time. They share no state;
 * the flicker finds its Light in awake and does nothing without one. Deactivation happens on call
 * instead, through a method registered by name.
 */
#include "level/decorations.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/render/render_components.h"

namespace hf {

void Rotate::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("axis", &Rotate::axis).field("rate", &Rotate::rate);
}

// The axis is not normalised, so its length scales the rate: axis (0, 2, 0) with rate 45 turns 90
// degrees a second.
void Rotate::update() { transform().rotate(axis * time().deltaTime() * rate, Space::Self); }

void csRotate::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("XRotateSpeed", &csRotate::XRotateSpeed)
      .field("YRotateSpeed", &csRotate::YRotateSpeed)
      .field("ZRotateSpeed", &csRotate::ZRotateSpeed);
}

// A turn a frame, however long the frame: it spins faster at higher frame rates.
void csRotate::update() { transform().rotate({XRotateSpeed, YRotateSpeed, ZRotateSpeed}, Space::Self); }

void INF_ContinuousRotation::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("X", &INF_ContinuousRotation::X)
      .field("Y", &INF_ContinuousRotation::Y)
      .field("Z", &INF_ContinuousRotation::Z)
      .field("local", &INF_ContinuousRotation::local);
}

void INF_ContinuousRotation::update() {
  transform().rotate(Vec3(X, Y, Z) * time().deltaTime(), local ? Space::Self : Space::World);
}

void LightFlicker::reflect(Reflector& r) { Base::reflect(r); }

// The two sines sum to between -2 and 2, so the bracket spans 0 to 1: a sum of 0 gives 1.675.
// Position shifts the phase, but only through x and y, so lights differing only in z flicker in
// step.
float LightFlicker::intensityAt(const Vec3& p, double t) {
  const double wave = std::sin(p.x + 15.58213 * t) + std::sin(p.y + 6.4624 * t);
  return static_cast<float>(1.5 + 0.35 * (0.5 + 0.25 * wave));
}

void LightFlicker::awake() { light_ = getComponent<Light>(); }

void LightFlicker::update() {
  if (Light* l = light_.get()) l->intensity = intensityAt(transform().position(), time().time());
}

void Deactivate::reflect(Reflector& r) {
  Base::reflect(r);
  r.method("GoOff", &Deactivate::GoOff);
}

void Deactivate::GoOff() {
  engine().log().info("go off");
  object().setActive(false);
}

}  // namespace hf
