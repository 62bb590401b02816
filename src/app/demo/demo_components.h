// Small components of the "Demo" scene, which shows the engine's features working from a scene file.
#pragma once
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace hf {

class SceneObject;

// Turns its object by `degreesPerSecond` (Euler, per axis) of scaled time.
class DemoSpinner : public Component {
  HF_COMPONENT(DemoSpinner, Component)
 public:
  static void reflect(Reflector& r);
  Vec3 degreesPerSecond{0, 45, 0};
  void update() override;
};

// Counts the calls it gets by name and logs each one.
class DemoCounter : public Component {
  HF_COMPONENT(DemoCounter, Component)
 public:
  static void reflect(Reflector& r);
  int count = 0;
  std::string label = "counter";
  void Increment();
  void Add(int n);
};

// Every `interval` seconds fires `onTick` (bound in the scene file to a method by name), from a routine.
// It also keeps its `follow` object `height` above itself, to show references between objects.
class DemoTicker : public Component {
  HF_COMPONENT(DemoTicker, Component)
 public:
  static void reflect(Reflector& r);
  float interval = 1.f;
  int ticks = 0;
  Event onTick;
  Ref<SceneObject> follow;
  float height = 2.f;
  void start() override;
  void lateUpdate() override;

 private:
  Routine tickLoop();
};

void registerDemoTypes();

}  // namespace hf
