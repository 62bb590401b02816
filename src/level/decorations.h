// The level's small decoration behaviours: three continuous rotators (Rotate by an axis and a rate,
// csRotate by degrees a frame, INF_ContinuousRotation by degrees a second about its own or the world's
// axes), a flickering light (LightFlicker, between 1.5 and 1.85) and a hook that switches its own
// object off (Deactivate.GoOff, for animation events and the scene's wiring).
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace hf {

class Light;

class Rotate : public Component {
  HF_COMPONENT(Rotate, Component)
 public:
  static void reflect(Reflector& r);
  Vec3 axis{0.f};
  float rate = 0.f;  // degrees a second along the axis
  void update() override;
};

class csRotate : public Component {
  HF_COMPONENT(csRotate, Component)
 public:
  static void reflect(Reflector& r);
  float XRotateSpeed = 0.f, YRotateSpeed = 0.f, ZRotateSpeed = 0.f;  // degrees a frame
  void update() override;
};

class INF_ContinuousRotation : public Component {
  HF_COMPONENT(INF_ContinuousRotation, Component)
 public:
  static void reflect(Reflector& r);
  float X = 0.f, Y = 0.f, Z = 0.f;  // degrees a second
  bool local = false;                // about its own axes; else about the world's
  void update() override;
};

class LightFlicker : public Component {
  HF_COMPONENT(LightFlicker, Component)
 public:
  static void reflect(Reflector& r);
  // The intensity at scaled time t for a light standing at p.
  static float intensityAt(const Vec3& p, double t);
  void awake() override;
  void update() override;

 private:
  Ref<Light> light_;
};

class Deactivate : public Component {
  HF_COMPONENT(Deactivate, Component)
 public:
  static void reflect(Reflector& r);
  void GoOff();
};

}  // namespace hf
