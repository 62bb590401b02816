// Sets the level up from the menu's choices when it starts: LoadLevelStuff builds the chosen course
// (scenery, sky, fog) and sets how hard enemies hit; ChoosePlayer and LoadNewBike switch on the model
// of the chosen creature by its object's name.
#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace hf {

struct Template;
class SceneObject;

class LoadLevelStuff : public Component {
  HF_COMPONENT(LoadLevelStuff, Component)
 public:
  static void reflect(Reflector& r);

  const Template* LevelOneTemplate = nullptr;
  Vec3 levelOnePos{0.f};
  const Template* LevelTwoTemplate = nullptr;
  Vec3 levelTwoPos{0.f};
  std::string levelOneSkyBox = "SkyDay";   // sky material of course one
  std::string leveltwoSkyBox = "SkyDusk";  // sky material of course two
  static inline float enemyMultiplier = 1.f;  // factor on every enemy's attack damage

  static void resetStatics() { enemyMultiplier = 1.f; }
  void start() override;

 private:
  void build(const Template* scenery, const Vec3& at, const char* which);
};

class ChoosePlayer : public Component {
  HF_COMPONENT(ChoosePlayer, Component)
 public:
  static void reflect(Reflector& r);
  std::vector<Ref<SceneObject>> players;
  void start() override;
};

class LoadNewBike : public Component {
  HF_COMPONENT(LoadNewBike, Component)
 public:
  static void reflect(Reflector& r);
  std::vector<Ref<SceneObject>> bikes;
  bool isCrashBike = false;  // stop after the first model of the wanted name
  void awake() override;
};

}  // namespace hf
