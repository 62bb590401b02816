/*
 * Applies the player's stored choices to a level as it starts. LoadLevelStuff and ChoosePlayer
 * read theirs from the preference store in start(), while LoadNewBike takes its name from
 * XPSettings::currentBike in awake(). The two model switches only ever activate objects, so models
 * that should stay hidden must already be inactive.
 */
#include "gameflow/level_setup.h"

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/prefs/pref_store.h"
#include "settings/xp_settings.h"

namespace hf {

void LoadLevelStuff::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("LevelOneTemplate", &LoadLevelStuff::LevelOneTemplate)
      .field("levelOnePos", &LoadLevelStuff::levelOnePos)
      .field("LevelTwoTemplate", &LoadLevelStuff::LevelTwoTemplate)
      .field("levelTwoPos", &LoadLevelStuff::levelTwoPos)
      .field("levelOneSkyBox", &LoadLevelStuff::levelOneSkyBox)
      .field("leveltwoSkyBox", &LoadLevelStuff::leveltwoSkyBox);
}

void LoadLevelStuff::build(const Template* scenery, const Vec3& at, const char* which) {
  if (!scenery) {
    engine().log().warning(std::string("LoadLevelStuff: no template for course ") + which + "; the course is left empty");
    return;
  }
  engine().instantiate(*scenery, at);  // the template's own rotation
}

void LoadLevelStuff::start() {
  RenderSettings& look = engine().scenes().renderSettings();
  // Any value other than exactly "Level1" leads to course two, where the factor of 1.4 turns an
  // enemy hit of 10 into 14.
  if (engine().prefs().getString("CourseSelected") == "Level1") {
    enemyMultiplier = 1.f;
    look.skyMaterial = levelOneSkyBox;
    build(LevelOneTemplate, levelOnePos, "one");
    look.fog = false;
  } else {
    enemyMultiplier = 1.4f;
    look.fog = true;
    look.skyMaterial = leveltwoSkyBox;
    build(LevelTwoTemplate, levelTwoPos, "two");
  }
}

void ChoosePlayer::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("players", &ChoosePlayer::players);
}

void ChoosePlayer::start() {
  const std::string chosen = engine().prefs().getString("PlayerSelected");
  for (const auto& p : players)
    if (SceneObject* o = p.get(); o && o->name() == chosen) o->setActive(true);
}

void LoadNewBike::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("bikes", &LoadNewBike::bikes).field("isCrashBike", &LoadNewBike::isCrashBike);
}

void LoadNewBike::awake() {
  for (const auto& b : bikes) {
    SceneObject* o = b.get();
    if (!o || o->name() != XPSettings::currentBike) continue;
    o->setActive(true);
    // Without isCrashBike the loop runs on, so several entries that share the chosen name are all
    // switched on.
    if (isCrashBike) break;
  }
}

}  // namespace hf
