/*
 * Implements three small components whose reflect methods tie field and method names used as text
 * to C++ members; those strings must stay in step with the scene files that use them.
 */
#include "app/demo/demo_components.h"

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"

namespace hf {

void DemoSpinner::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("degreesPerSecond", &DemoSpinner::degreesPerSecond);
}

// Scaling by the frame's time makes the speed independent of the frame rate: 45 degrees a second
// over 0.02 s turns 0.9 degrees.
void DemoSpinner::update() { transform().rotate(degreesPerSecond * time().deltaTime(), Space::Self); }

void DemoCounter::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("count", &DemoCounter::count).field("label", &DemoCounter::label);
  r.method("Increment", &DemoCounter::Increment).method("Add", &DemoCounter::Add);
}

void DemoCounter::Increment() { Add(1); }

void DemoCounter::Add(int n) {
  count += n;
  engine().log().info("demo " + label + " " + std::to_string(count));
}

void DemoTicker::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("interval", &DemoTicker::interval)
      .field("onTick", &DemoTicker::onTick)
      .field("follow", &DemoTicker::follow)
      .field("height", &DemoTicker::height);
}

void DemoTicker::start() { startRoutine(tickLoop()); }

Routine DemoTicker::tickLoop() {
  while (true) {
    // The wait comes first, so the first tick is one interval after the start, and a changed
    // interval counts from the next wait.
    co_await WaitForSeconds{interval};
    ++ticks;
    onTick.invoke({}, &engine().log());
  }
}

void DemoTicker::lateUpdate() {
  if (SceneObject* f = follow.get()) f->transform().setPosition(transform().position() + Vec3(0, height, 0));
}

void registerDemoTypes() {
  auto& reg = TypeRegistry::global();
  reg.add<DemoSpinner>();
  reg.add<DemoCounter>();
  reg.add<DemoTicker>();
}

}  // namespace hf
