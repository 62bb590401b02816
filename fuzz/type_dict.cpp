// Prints a libFuzzer dictionary for scene files: every registered component type and each of its
// fields and methods, so the scene fuzzer builds the game's own objects instead of guessing names.
#include <cstdio>
#include <set>
#include <string>

#include "app/engine_setup.h"
#include "platform/core/type_registry.h"

int main() {
  hf::registerAllTypes();
  std::set<std::string> words = {"render", "templates", "objects", "name", "tag", "active", "position",
                                 "rotation", "scale", "components", "children", "template", "type",
                                 "enabled", "target", "method"};
  const auto& registry = hf::TypeRegistry::global();
  for (const std::string& name : registry.names()) {
    const hf::TypeInfo* t = registry.find(name);
    words.insert(t->name);
    for (const auto& f : t->fields) words.insert(f.name);
    for (const auto& m : t->methods) words.insert(m.name);
  }
  // Each word as it stands in a file, in its quotes: "\"Health\"".
  for (const std::string& w : words) {
    std::string line = "\"\\\"";
    for (char c : w) {
      if (c == '"' || c == '\\') line += '\\';
      line += c;
    }
    std::printf("%s\\\"\"\n", line.c_str());
  }
  return 0;
}
