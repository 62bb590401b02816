/*
 * Registers no fields of its own and can put the process-wide settings back to their starting
 * values.
 */
#include "settings/xp_settings.h"

#include "platform/core/field_codecs.h"

namespace hf {

void XPSettings::reflect(Reflector& r) { Base::reflect(r); }

// These repeat the initialisers in the class, so a changed default must be changed in both.
void XPSettings::resetStatics() {
  CurrentLevelToLoad = "XPMenu";
  sceneMainMenu = "XPMenu";
  sceneOptions = "MenuChooseCourse";
  sceneChooseWorld = "MenuChooseCourse";
  SceneL1 = "BuildLevel1";
  SceneL2 = "BuildLevel1";
  currentBike = "UVX";
  topSpeed = 12.f;
  hp = 40.f;
  engineTorque = 0.05f;
  accelBoost = 500.f;
  NitroTime = 5.f;
  FirstPrize = SecondPrize = ThirdPrize = 10000;
}

}  // namespace hf
