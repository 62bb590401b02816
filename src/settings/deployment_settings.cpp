/*
 * Looks up named texts in a table held in one function-local static. Every query goes through
 * table(), which loads the file on first use and again when the content folder has changed;
 * GetBool is a reading of Get's text.
 */
#include "settings/deployment_settings.h"

#include <set>

#include "platform/core/engine.h"
#include "platform/core/settings_file.h"

namespace hf {

namespace {
struct Loaded {
  bool read = false;
  std::string from;  // the content folder it was read from
  SettingsTable values;
  // Names already reported as missing; a new load empties the set, so each is logged once per
  // load.
  std::set<std::string, std::less<>> missingNamed;
};
Loaded& loaded() {
  static Loaded l;
  return l;
}

const SettingsTable& table(Engine& engine) {
  Loaded& l = loaded();
  const std::string& root = engine.scenes().contentRoot();
  if (l.read && l.from == root) return l.values;
  l = Loaded{};
  // Set before the attempt, so a failed read is not retried, or logged again, on each query.
  l.read = true;
  l.from = root;
  std::string error;
  if (root.empty()) engine.log().warning("deployment settings: no content folder is open; ids and addresses are empty");
  else if (!readSettingsFile(root + "/deployment.json", l.values, error))
    engine.log().warning("deployment settings: " + error + "; ids and addresses are empty");
  return l.values;
}
}  // namespace

std::string DeploymentSettings::Get(Engine& engine, std::string_view name) {
  const SettingsTable& values = table(engine);
  if (auto it = values.find(name); it != values.end()) return it->second;
  if (loaded().missingNamed.insert(std::string(name)).second)
    engine.log().warning("deployment settings: no \"" + std::string(name) + "\"");
  return {};
}

bool DeploymentSettings::GetBool(Engine& engine, std::string_view name, bool fallback) {
  const std::string v = Get(engine, name);
  // Only these exact spellings count: "True" or "1" gives the fallback.
  if (v == "true") return true;
  if (v == "false") return false;
  return fallback;
}

void DeploymentSettings::resetStatics() { loaded() = Loaded{}; }

}  // namespace hf
