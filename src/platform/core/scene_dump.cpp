/*
 * Turns the running scene into JSON by visiting the engine's objects and reading their state and
 * the registered fields of their components, then writes it as text to a file if asked. Ordered
 * JSON is used throughout, so keys stay in the order they are added here.
 */
#include "platform/core/scene_dump.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/core/json_field_sink.h"

namespace hf {

namespace {

nlohmann::ordered_json componentDump(const Component& c) {
  const TypeInfo& info = c.typeInfo();
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  // Goes by the registered fields of the type, so a member that is not registered does not show up
  // in the dump.
  for (const FieldInfo& f : info.fields) fields[f.name] = fieldJson(c, f);
  return {{"type", info.name}, {"enabled", c.enabled()}, {"fields", std::move(fields)}};
}

// Uses the codec for Vec3 fields, so a position has the same form as a field of that type.
nlohmann::ordered_json vectorJson(const Vec3& v) {
  JsonFieldSink sink;
  FieldCodec<Vec3>::write(v, sink);
  return sink.take();
}

nlohmann::ordered_json objectDump(const SceneObject& o) {
  nlohmann::ordered_json components = nlohmann::ordered_json::array();
  for (const auto& c : o.components()) components.push_back(componentDump(*c));
  nlohmann::ordered_json out = {{"path", o.path()},
                        {"name", o.name()},
                        {"tag", o.tag()},
                        {"active", o.activeSelf()},
                        {"activeInHierarchy", o.activeInHierarchy()},
                        {"position", vectorJson(o.transform().position())},
                        {"components", std::move(components)}};
  // The key is left out when false, so readers must take its absence as false.
  if (o.keptAcrossScenes()) out["keptAcrossScenes"] = true;
  return out;
}

}  // namespace

nlohmann::ordered_json sceneDump(Engine& engine) {
  nlohmann::ordered_json objects = nlohmann::ordered_json::array();
  engine.forEachObject([&](SceneObject& o) { objects.push_back(objectDump(o)); }, true);
  return {{"scene", engine.scenes().activeSceneName()}, {"objects", std::move(objects)}};
}

bool writeSceneDump(Engine& engine, const std::string& path, std::string& error) {
  // Names are the scene's own text: a byte that is not UTF-8 is replaced rather than failing the dump.
  const std::string text = sceneDump(engine).dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  // Cleared so that the message cannot give the reason of some earlier failure; if it is still 0
  // afterwards, no reason is added.
  errno = 0;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) {
    out << text << '\n';
    // Closing writes out what is still buffered, so a late failure such as a full disk is seen by
    // the check below.
    out.close();
  }
  if (!out) {
    error = "cannot write the scene dump to " + path + (errno ? std::string(": ") + std::strerror(errno) : "");
    return false;
  }
  return true;
}

}  // namespace hf
