/*
 * Hands the target scene's name over in a static setting, then chooses between the loader scene
 * and a direct load.
 */
#include "settings/load_through_loader.h"

#include "platform/core/engine.h"
#include "settings/xp_settings.h"

namespace hf {

void loadThroughLoader(Engine& engine, const std::string& wanted) {
  // Written before the load, because the loader scene reads it.
  XPSettings::CurrentLevelToLoad = wanted;
  SceneManager& scenes = engine.scenes();
  if (scenes.has(XPSettings::sceneLoader)) {
    scenes.load(XPSettings::sceneLoader);
    return;
  }
  engine.log().warning(std::string("there is no scene \"") + XPSettings::sceneLoader + "\": loading \"" + wanted +
                       "\" directly");
  scenes.load(wanted);
}

}  // namespace hf
