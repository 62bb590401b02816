/*
 * Passes most requests through object_ to the engine, which holds the frame lists, routines and
 * delayed calls, while the flags kept here decide whether it must be told of a change. bindTo has
 * to come first: accessors such as transform() and engine() use object_ unchecked.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"

namespace hf {

Component::~Component() {
  // A negative index means not in that list, so a component in none of the four skips the removal.
  // Otherwise the lists would keep a pointer to a destroyed component.
  if (object_ && (listIndex_[0] >= 0 || listIndex_[1] >= 0 || listIndex_[2] >= 0 || listIndex_[3] >= 0))
    object_->engine().frameLists().remove(*this);
  if (object_ && kindSlots_ && !kindSlots_->empty()) object_->engine().kinds().retired(*this);
}

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }
Time& Component::time() const { return object_->engine().time(); }
const std::string& Component::name() const { return object_->name(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before awake, or on an inactive object, only the flag changes and the engine is not told.
  if (!object_ || !object_->activeInHierarchy() || !awoken_) return;
  if (on) engine().componentEnabled(*this);
  else engine().componentDisabled(*this);
}

void Component::pauseFrameHooks(bool paused) {
  if (framesPaused_ == paused) return;
  framesPaused_ = paused;
  if (!object_) return;
  FrameLists& lists = engine().frameLists();
  if (paused) lists.remove(*this);
  else if (started_ && enabledCalled_ && !destroyQueued_) lists.add(*this);  // else it joins when it starts or is enabled
}

RoutineId Component::startRoutine(Routine routine) {
  if (!object_ || !object_->activeInHierarchy()) {
    engine().log().warning(std::string("a routine cannot start on the inactive object \"") + name() + "\"");
    return {};
  }
  return engine().routines().start(this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) { engine().routines().stop(id); }
void Component::stopAllRoutines() { engine().routines().stopAll(this); }

void Component::invoke(std::string_view method, float delaySeconds) {
  engine().invokes().add(*this, method, delaySeconds, 0.f);
}
void Component::invokeRepeating(std::string_view method, float firstDelay, float repeatEvery) {
  // invoke passes 0 as the interval for a single call, so a repeat of zero or less becomes a tiny
  // positive one.
  engine().invokes().add(*this, method, firstDelay, repeatEvery > 0 ? repeatEvery : 1e-6f);
}
void Component::cancelInvoke(std::string_view method) { engine().invokes().cancel(this, method); }
void Component::cancelInvoke() { engine().invokes().cancel(this, {}); }
bool Component::isInvoking(std::string_view method) const { return engine().invokes().pending(this, method); }

bool Component::call(std::string_view method, const Value& arg) {
  // typeInfo() is virtual, so the lookup starts from the component's actual class. A true result
  // says the method was found and called, not what it achieved.
  const MethodInfo* m = typeInfo().method(method);
  if (!m) {
    engine().log().warning(std::string(typeName()) + " on \"" + name() + "\" has no method named \"" +
                           std::string(method) + "\"");
    return false;
  }
  m->call(*this, arg);
  return true;
}

}  // namespace hf
