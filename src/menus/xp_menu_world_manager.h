// The main menu's navigation: XPMenuWorldManager moves between the home screen, the creature choice,
// the items (the shop) and the course choice, opens and closes the settings, social and high-score
// panels, and starts a game through the loader. A panel is shown by playing its tween from the start
// (and fading it in when it has an XPFade) and hidden by playing it backwards (and fading it out).
// XPButtonManagerLevels jumps straight to a named scene through the loader; XPMenuHolder is a marker.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class SceneObject;
class Tweener;

enum class Menus { HOME = 0, SETTINGS = 1, PLAYER = 2, ITEMS = 3, WORLD = 4 };

class XPMenuWorldManager : public Component {
  HF_COMPONENT(XPMenuWorldManager, Component)
 public:
  static void reflect(Reflector& r);

  Menus currentMenu = Menus::HOME;  // read by the shop
  bool showPlayerChoice = true;
  bool showLevelChoice = true;
  bool showItemsChoice = true;
  Ref<Tweener> mainMenu;
  Ref<Tweener> optionsButton;      // replayed when coming back home
  Ref<Tweener> playerSocialMedia;  // the high-score buttons open this same panel
  Ref<Tweener> playerMenu;
  Ref<SceneObject> playerMenu3D;
  Ref<Tweener> playerOptions;
  Ref<Tweener> levelMenu;
  Ref<SceneObject> levelMenu3D;
  Ref<Tweener> itemsMenu;
  Ref<Tweener> settingsButtonsHolder;

  // A menu button, known by its object's name; other names do nothing. By name, the button's own
  // object name is the argument.
  void ButtonClicked(const SceneObject& g);
  void ButtonClickedNamed(const std::string& buttonName);
  // The choice steps' confirmations: "ChoosePlayerOK", "ChooseItemOK", "ChooseLevelOK".
  void ButtonClickedWithName(const std::string& name);
  void LoadGame();

  static void Show(Tweener* panel);
  static void Hide(Tweener* panel);

 private:
  void setStage(const Ref<SceneObject>& stage, bool on);
};

class XPButtonManagerLevels : public Component {
  HF_COMPONENT(XPButtonManagerLevels, Component)
 public:
  enum class ButtonType { MainMenu = 0, Play = 1, Unused = 2, Store = 3, Options = 4, ChooseWorld = 5, PlayL2 = 6 };
  static void reflect(Reflector& r);

  ButtonType buttonType = ButtonType::MainMenu;
  // The Android store's address; the host is a deployment setting, the page is always the app's own.
  std::string storeHost = "https://play.google.com";

  void ButtonPress();
};

class XPMenuHolder : public Component {
  HF_COMPONENT(XPMenuHolder, Component)
 public:
  static void reflect(Reflector& r) { Base::reflect(r); }
};

}  // namespace hf
