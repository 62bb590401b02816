#include "platform/core/event.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace hf {

void Event::invoke(const Value& arg, Log* log) const {
  // Copies first: a handler may rebind the event, or free it with its object (a scene change
  // applied at once when a button is clicked outside a frame).
  const auto bindings = bindings_;
  const auto listeners = listeners_;
  for (const auto& b : bindings) {
    SceneObject* target = b.target.get();
    if (!target) {
      if (log) log->warning("an event's target \"" + b.targetPath + "\" is gone; \"" + b.method + "\" not called");
      continue;
    }
    const Value& use = hasValue(b.argument) ? b.argument : arg;
    bool called = false;
    for (const auto& c : target->components()) {
      if (!b.component.empty() && c->typeName() != b.component) continue;
      if (const MethodInfo* m = c->typeInfo().method(b.method)) {
        m->call(*c, use);
        called = true;
        break;
      }
    }
    if (!called && log)
      log->warning("no component of \"" + target->name() + "\" has the method \"" + b.method + "\"");
  }
  for (const auto& fn : listeners) fn(arg);
}

}  // namespace hf
