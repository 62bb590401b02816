// The creature and course carousels of the main menu: MenuScript shows one entry (a scene object with
// its model) at a time, steps through them with the arrows and keeps the shown entry in the
// preference store for the level ("PlayerSelected", "CourseSelected"); MenuButtonController confirms
// the shown entry with "OK"; BikeStatsUI and RaceStatsUI print its stats beside the carousel.
// The entries' stats and locks are the shop's (shop/locked_entries.h).
#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace hf {

class Button;
class Label;
class SceneObject;
class XPMenuWorldManager;

enum class MenuType { player = 0, course = 1, items = 2 };

class MenuScript : public Component {
  HF_COMPONENT(MenuScript, Component)
 public:
  struct MenuCar {
    Ref<SceneObject> car;
  };
  static void reflect(Reflector& r);
  static constexpr float kTurnDegreesPerSecond = 5.f;

  MenuType menuType = MenuType::player;
  std::vector<MenuCar> menuCars;
  bool shouldRotateCar = false;
  Ref<SceneObject> currentCar;  // the shown entry
  // The carousel's arrow buttons: the arrow keys step it only while a press would reach one of
  // them, so a popup or an alert over it keeps the entry it asks about. Unset: while it shows.
  Ref<Button> previousButton, nextButton;

  void Next() { ++index; }
  void Prev() { --index; }
  int shownIndex() const { return index; }

  void start() override;
  void update() override;

 private:
  void store();
  bool arrowKeysStep() const;
  int index = 0;  // clamped to the entries every frame
  Vec3 initialRotation{0.f};
  bool hasEntries_ = false;
};

class MenuButtonController : public Component {
  HF_COMPONENT(MenuButtonController, Component)
 public:
  static void reflect(Reflector& r);

  MenuType menuType = MenuType::player;
  Ref<MenuScript> menuScript;  // the creature kind finds it on "Menu_Manager"
  Ref<XPMenuWorldManager> xpMenuWorldManager;
  std::string activeButtonText;  // the caption; the confirmation works only when it reads "OK"

  // The main button (its name holds "MenuButton") confirms the shown entry; by name, the button's own
  // object name is the argument.
  void ButtonClicked(const std::string& buttonName);

  void awake() override;
  void update() override;

 private:
  Label* caption() const;
};

class BikeStatsUI : public Component {
  HF_COMPONENT(BikeStatsUI, Component)
 public:
  static void reflect(Reflector& r);
  Ref<Label> bikeName, maxPower, maxSpeed, capacity, weight, cost, hasNitro;
  Ref<MenuScript> menuScript;
  void update() override;
};

class RaceStatsUI : public Component {
  HF_COMPONENT(RaceStatsUI, Component)
 public:
  static void reflect(Reflector& r);
  Ref<Label> raceName, cost;
  Ref<MenuScript> menuScript;  // when not set, the one on "Menu_Manager"
  void awake() override;
  void update() override;
};

}  // namespace hf
