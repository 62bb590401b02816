// A dump of the running scene as JSON, for tests and bug reports: the scene's name and every object
// (path, name, tag, active flags, world position) with each component's type, enabled flag and the
// current values of its registered fields, written in the form a scene file takes.
//   {"scene": "Level", "objects": [{"path": "Player", "name": "Player", "tag": "Player",
//     "active": true, "activeInHierarchy": true, "position": [0, 0.6, 0],
//     "components": [{"type": "Health", "enabled": true, "fields": {"currentHealth": 1, ...}}]}]}
// Objects come depth first in scene order, inactive ones too; objects kept across scene loads are
// listed with "keptAcrossScenes": true.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace hf {

class Engine;

nlohmann::ordered_json sceneDump(Engine& engine);
// Writes sceneDump to `path`; false with `error` filled when the file cannot be written.
bool writeSceneDump(Engine& engine, const std::string& path, std::string& error);

}  // namespace hf
