// The settings a build's packager replaces: the video network's game ids and test flag, the banner
// network's ad units, the share page and the links it shares, the store's host. They live in one
// data file, deployment.json beside the scenes; the copy in the source tree holds a test build's
// placeholders. The game's classes read them here and hard-code none.
#pragma once
#include <string>
#include <string_view>

namespace hf {

class Engine;

class DeploymentSettings {
 public:
  DeploymentSettings() = delete;

  // The setting's text; empty when the file or the setting is missing (said once in the log).
  static std::string Get(Engine& engine, std::string_view name);
  static bool GetBool(Engine& engine, std::string_view name, bool fallback);
  // Forgets what was read, so the next call reads the file again (tests, a fresh start of the app).
  static void resetStatics();
};

}  // namespace hf
