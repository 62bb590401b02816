/*
 * Reads a JSON settings file and flattens nested objects into dotted names, each with its value as
 * text. The table is built aside and moved to the caller only after the whole walk has succeeded,
 * so a failed read leaves the caller's table unchanged.
 */
#include "platform/core/settings_file.h"

#include <functional>
#include <nlohmann/json.hpp>

#include "platform/prefs/pref_file_io.h"

namespace hf {

bool readSettingsFile(const std::string& path, SettingsTable& out, std::string& error) {
  FileBytes file = readRegularFile(path, kMaxSettingsFileBytes);
  if (file.state != FileBytes::State::Read) {
    error = path + ": cannot be read (" + file.error + ")";
    return false;
  }
  // The false turns exceptions off: broken JSON comes back as a discarded value, caught by the
  // test below.
  nlohmann::json root = nlohmann::json::parse(file.bytes, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = path + ": not a JSON object of settings";
    return false;
  }
  SettingsTable table;
  std::string problem;
  std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& j,
                                                                              const std::string& prefix) {
    for (auto it = j.begin(); it != j.end() && problem.empty(); ++it) {
      // For {"store": {"port": 80}} the prefix is "store" on the second level, which gives
      // "store.port" the text "80".
      const std::string name = prefix.empty() ? it.key() : prefix + "." + it.key();
      const nlohmann::json& v = it.value();
      if (v.is_object()) walk(v, name);
      else if (v.is_string()) table[name] = v.get<std::string>();
      else if (v.is_boolean()) table[name] = v.get<bool>() ? "true" : "false";
      else if (v.is_number_integer()) table[name] = std::to_string(v.get<long long>());
      else if (v.is_number()) table[name] = v.dump();
      else problem = "\"" + name + "\" is neither text, a number nor true/false";
    }
  };
  walk(root, "");
  if (!problem.empty()) {
    error = path + ": " + problem;
    return false;
  }
  out = std::move(table);
  return true;
}

}  // namespace hf
