/*
 * Loads scene dumps and the store as JSON and searches them. The finders return pointers into the
 * caller's document, so it must outlive them and stay unchanged.
 */
#include "e2e/game_records.h"

#include <fstream>
#include <sstream>

#include "support/run_game.h"

namespace hf::test {

std::string readTextFile(const std::string& path) {
  // Binary mode keeps line ends as written, so two dumps compare byte for byte.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Json readJsonFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return Json();
  // With exceptions off, broken text parses to a discarded value, turned into null below.
  Json j = Json::parse(in, nullptr, false);
  return j.is_discarded() ? Json() : j;
}

Json storedValues(const std::string& dataDir) {
  const GameRun r = runGame({"--prefs", "--data-dir", dataDir});
  Json j = Json::parse(r.out, nullptr, false);
  // A failed run yields null even if it printed valid JSON.
  if (r.status != 0 || !j.is_object()) return Json();
  return j.contains("values") ? j["values"] : j;
}

const Json* dumpedObject(const Json& dump, const std::string& path) {
  // A const operator[] must not be given a missing key, hence the check first.
  if (!dump.is_object() || !dump.contains("objects")) return nullptr;
  // On duplicate paths the first object wins.
  for (const Json& o : dump["objects"])
    if (o.value("path", "") == path) return &o;
  return nullptr;
}

const Json* dumpedComponent(const Json& object, const std::string& type) {
  if (!object.contains("components")) return nullptr;
  for (const Json& c : object["components"])
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

std::vector<const Json*> dumpedObjectsWith(const Json& dump, const std::string& type) {
  std::vector<const Json*> out;
  if (!dump.is_object() || !dump.contains("objects")) return out;
  for (const Json& o : dump["objects"])
    if (dumpedComponent(o, type)) out.push_back(&o);
  return out;
}

}  // namespace hf::test
