// Reading back what a run of the built game left: its scene dump (--dump-scene) and its store
// (--prefs), and finding objects in a dump by path or by component, so end-to-end tests need not
// know where the level puts things. For the end-to-end tests only (it runs the game binary).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hf::test {

using Json = nlohmann::json;

// A file's bytes (empty when it cannot be read).
std::string readTextFile(const std::string& path);
// A JSON file (null when missing or broken).
Json readJsonFile(const std::string& path);
// The store of a data folder as --prefs prints it: key -> {"type", "value"}.
Json storedValues(const std::string& dataDir);

// An object of a dump by its path, or null.
const Json* dumpedObject(const Json& dump, const std::string& path);
// The component of that type on a dumped object, or null.
const Json* dumpedComponent(const Json& object, const std::string& type);
// Every object of the dump with a component of that type, in dump order.
std::vector<const Json*> dumpedObjectsWith(const Json& dump, const std::string& type);

}  // namespace hf::test
