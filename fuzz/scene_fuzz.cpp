// Feeds arbitrary text to the scene loader and the template builder: it must report, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/demo/demo_components.h"
#include "platform/core/core_types.h"
#include "platform/core/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool registered = [] {
    hf::registerCoreTypes();
    hf::registerDemoTypes();
    return true;
  }();
  (void)registered;
  const std::string text(reinterpret_cast<const char*>(data), size);
  hf::Engine engine;
  engine.log().setKeepLines(false);
  engine.scenes().addSceneText("Fuzz", text);
  if (engine.scenes().loadNow("Fuzz"))
    for (int i = 0; i < 3; ++i) engine.step(1.0 / 30);
  std::string error;
  if (const hf::Template* t = engine.scenes().addTemplateText("T", text, error)) engine.instantiate(*t);
  engine.step(1.0 / 30);
  return 0;
}
