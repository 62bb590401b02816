// Process-wide settings: the scene names, the scene the loader scene loads next, and the chosen
// creature's base stats and model name, carried from the menus into the level. Never saved.
#pragma once
#include <string>

#include "platform/core/component.h"

namespace hf {

class XPSettings : public Component {
  HF_COMPONENT(XPSettings, Component)
 public:
  static void reflect(Reflector& r);

  static inline std::string CurrentLevelToLoad = "XPMenu";
  static inline std::string sceneMainMenu = "XPMenu";
  static inline std::string sceneOptions = "MenuChooseCourse";
  static inline std::string sceneChooseWorld = "MenuChooseCourse";
  // Every game is played in the one level scene; the course is built inside it from the menu choice.
  static inline std::string SceneL1 = "BuildLevel1";
  static inline std::string SceneL2 = "BuildLevel1";
  static inline std::string currentBike = "UVX";
  static inline float topSpeed = 12.f;
  static inline float hp = 40.f;
  static inline float engineTorque = 0.05f;
  static inline float accelBoost = 500.f;
  static inline float NitroTime = 5.f;
  static inline int FirstPrize = 10000;
  static inline int SecondPrize = 10000;
  static inline int ThirdPrize = 10000;

  static constexpr const char* sceneLoader = "Loader";
  static constexpr const char* sceneMenuMain = "MenuChooseBike";
  static constexpr const char* sceneAd = "Ad";
  static constexpr const char* sceneStore = "Store";
  static constexpr const char* sceneGame = "MenuStoreVirtual";

  static void resetStatics();
};

}  // namespace hf
