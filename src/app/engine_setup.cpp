#include "app/engine_setup.h"

#include "app/demo/demo_components.h"
#include "platform/core/core_types.h"
#include "platform/core/engine.h"

namespace hf {

void registerAllTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  registerCoreTypes();
  registerDemoTypes();
}

SetupResult addSystems(Engine& engine, const CommandLine& options) {
  (void)engine;
  (void)options;
  return {};
}

}  // namespace hf
