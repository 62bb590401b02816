// An event with listeners bound in a scene file to methods by name (button clicks, value changes):
//   "onClick": [{"target": "GameManager", "component": "GameManager", "method": "StartGame"}]
// "component" may be left out: the first component of the target with that method is called.
// Code can add plain listeners too.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/value.h"

namespace hf {

class SceneObject;
class Log;

struct MethodBinding {
  Ref<SceneObject> target;
  std::string component;  // type name, or empty
  std::string method;
  Value argument;         // passed when the event carries none
  std::string targetPath; // as written, for messages
};

class Event {
 public:
  void addListener(std::function<void(const Value&)> fn) { listeners_.push_back(std::move(fn)); }
  void addBinding(MethodBinding b) { bindings_.push_back(std::move(b)); }
  void clear() {
    bindings_.clear();
    listeners_.clear();
  }
  // Calls every binding, then every listener. `arg` (a toggle's value, a slider's) goes to bindings
  // that have no argument of their own. A binding whose target is gone is skipped with a warning.
  void invoke(const Value& arg = {}, Log* log = nullptr) const;
  const std::vector<MethodBinding>& bindings() const { return bindings_; }
  std::size_t listenerCount() const { return bindings_.size() + listeners_.size(); }

 private:
  std::vector<MethodBinding> bindings_;
  std::vector<std::function<void(const Value&)>> listeners_;
};

}  // namespace hf
