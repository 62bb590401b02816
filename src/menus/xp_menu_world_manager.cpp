/*
 * Turns button names into menu moves: the handlers compare the incoming string, move panels
 * through Show and Hide, and switch the 3D stages on or off. The forward path is player, items,
 * level, then LoadGame; the three show flags decide which steps are left out, so a confirmation
 * looks for the next enabled one. The shop reads currentMenu to know whether its page is open.
 * XPButtonManagerLevels stands apart: it maps an enum to a scene name for the loader.
 */
#include "menus/xp_menu_world_manager.h"

#include "menus/xp_fade.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/device/device_services.h"
#include "platform/ui/tween_components.h"
#include "settings/load_through_loader.h"
#include "settings/xp_settings.h"

namespace hf {

void XPMenuWorldManager::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("currentMenu", &XPMenuWorldManager::currentMenu)
      .field("showPlayerChoice", &XPMenuWorldManager::showPlayerChoice)
      .field("showLevelChoice", &XPMenuWorldManager::showLevelChoice)
      .field("showItemsChoice", &XPMenuWorldManager::showItemsChoice)
      .field("mainMenu", &XPMenuWorldManager::mainMenu)
      .field("optionsButton", &XPMenuWorldManager::optionsButton)
      .field("playerSocialMedia", &XPMenuWorldManager::playerSocialMedia)
      .field("playerMenu", &XPMenuWorldManager::playerMenu)
      .field("playerMenu3D", &XPMenuWorldManager::playerMenu3D)
      .field("playerOptions", &XPMenuWorldManager::playerOptions)
      .field("levelMenu", &XPMenuWorldManager::levelMenu)
      .field("levelMenu3D", &XPMenuWorldManager::levelMenu3D)
      .field("itemsMenu", &XPMenuWorldManager::itemsMenu)
      .field("settingsButtonsHolder", &XPMenuWorldManager::settingsButtonsHolder);
  r.method("ButtonClicked", &XPMenuWorldManager::ButtonClickedNamed)
      .method("ButtonClickedWithName", &XPMenuWorldManager::ButtonClickedWithName)
      .method("LoadGame", &XPMenuWorldManager::LoadGame);
}

void XPMenuWorldManager::Show(Tweener* panel) {
  // An unset panel reference arrives here as null and is skipped, so a menu built without, say, an
  // options button still navigates.
  if (!panel) return;
  panel->PlayFromStart();
  if (XPFade* fade = panel->getComponent<XPFade>()) fade->DoFadeIn(1.f);
}

void XPMenuWorldManager::Hide(Tweener* panel) {
  if (!panel) return;
  // Only a panel with an XPFade has its widgets switched off at the end; without one, the reversed
  // tween alone has to take it out of view.
  panel->PlayReverse();
  if (XPFade* fade = panel->getComponent<XPFade>()) fade->DoFadeOut(0.f);
}

// Stages have no tween: they appear or vanish at once, while the flat panel beside them is still
// moving.
void XPMenuWorldManager::setStage(const Ref<SceneObject>& stage, bool on) {
  if (SceneObject* s = stage.get()) s->setActive(on);
}

void XPMenuWorldManager::ButtonClicked(const SceneObject& g) { ButtonClickedNamed(g.name()); }

void XPMenuWorldManager::ButtonClickedNamed(const std::string& n) {
  if (n == "MenuStartButton") {
    Hide(settingsButtonsHolder.get());
    // The first enabled step wins: with both flags on, the player page opens and the items page
    // waits for "ChoosePlayerOK"; with only showItemsChoice on, the items page opens straight
    // away.
    if (showPlayerChoice) {
      Show(playerMenu.get());
      setStage(playerMenu3D, true);
      Hide(mainMenu.get());
      currentMenu = Menus::PLAYER;
    } else if (showItemsChoice) {
      Show(itemsMenu.get());
      Hide(mainMenu.get());
      currentMenu = Menus::ITEMS;
    }
  } else if (n == "BackFromChoosePlayerButton") {
    currentMenu = Menus::HOME;
    // Separate tests, not a chain: the button name does not say which page it was pressed on, so
    // the panel of each enabled step is put away.
    if (showPlayerChoice) {
      Show(optionsButton.get());
      Hide(playerMenu.get());
      setStage(playerMenu3D, false);
      Show(mainMenu.get());
    }
    if (showItemsChoice) {
      Show(optionsButton.get());
      Hide(itemsMenu.get());
      Show(mainMenu.get());
    }
    if (showLevelChoice) {
      Show(optionsButton.get());
      Hide(levelMenu.get());
      setStage(levelMenu3D, false);
      Show(mainMenu.get());
    }
    // Back home the small settings buttons come back too: "MenuStartButton" hid them.
    Show(settingsButtonsHolder.get());
  } else if (n == "SettingsButton") {
    // Settings and the social panel are side trips from home: they swap panels but leave
    // currentMenu as it was.
    Hide(settingsButtonsHolder.get());
    Show(playerOptions.get());
    Hide(mainMenu.get());
  } else if (n == "SettingsCloseButton") {
    Show(settingsButtonsHolder.get());
    Hide(playerOptions.get());
    Show(mainMenu.get());
  } else if (n == "SocialMediaButton" || n == "HighScoreButton") {
    Hide(settingsButtonsHolder.get());
    Show(playerSocialMedia.get());
    Hide(mainMenu.get());
  } else if (n == "SocialMediaCloseButton" || n == "HighScoreCloseButton") {
    Show(settingsButtonsHolder.get());
    Hide(playerSocialMedia.get());
    Show(mainMenu.get());
  }
}

void XPMenuWorldManager::ButtonClickedWithName(const std::string& name) {
  if (name == "ChoosePlayerOK") {
    Hide(settingsButtonsHolder.get());
    // Items come before levels. With showItemsChoice off and showLevelChoice on, the level page
    // follows at once; with both off, there is nothing left to choose and the game loads.
    if (showItemsChoice) {
      Show(itemsMenu.get());
      Hide(playerMenu.get());
      setStage(playerMenu3D, false);
      Hide(mainMenu.get());
      currentMenu = Menus::ITEMS;  // the shop lights its selected item only on its own page
    } else if (showLevelChoice) {
      Hide(playerMenu.get());
      setStage(playerMenu3D, false);
      Hide(mainMenu.get());
      Show(levelMenu.get());
      setStage(levelMenu3D, true);
    } else {
      LoadGame();
    }
  } else if (name == "ChooseItemOK") {
    Hide(settingsButtonsHolder.get());
    if (showLevelChoice) {
      Hide(itemsMenu.get());
      Show(levelMenu.get());
      setStage(levelMenu3D, true);
      currentMenu = Menus::WORLD;  // off the shop's page: its highlight goes out
    } else {
      LoadGame();
    }
  } else if (name == "ChooseLevelOK") {
    Hide(settingsButtonsHolder.get());
    LoadGame();
  }
}

// The scene name is fixed: what was chosen on the pages is not passed along here.
void XPMenuWorldManager::LoadGame() { loadThroughLoader(engine(), "BuildLevel1"); }

void XPButtonManagerLevels::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("buttonType", &XPButtonManagerLevels::buttonType).field("storeHost", &XPButtonManagerLevels::storeHost);
  r.method("ButtonPress", &XPButtonManagerLevels::ButtonPress);
}

namespace {
std::string buttonTypeText(XPButtonManagerLevels::ButtonType t) {
  using T = XPButtonManagerLevels::ButtonType;
  switch (t) {
    case T::MainMenu: return "MainMenu";
    case T::Play: return "Play";
    case T::Store: return "Store";
    case T::Options: return "Options";
    case T::ChooseWorld: return "ChooseWorld";
    case T::PlayL2: return "PlayL2";
    // Values without a name of their own are logged as numbers, so Unused gives "2".
    default: return std::to_string(static_cast<int>(t));
  }
}
}  // namespace

void XPButtonManagerLevels::ButtonPress() {
  using T = ButtonType;
  engine().log().info(buttonTypeText(buttonType));
  std::string wanted = XPSettings::CurrentLevelToLoad;  // the types without a scene of their own keep it
  switch (buttonType) {
    case T::MainMenu: wanted = XPSettings::sceneMainMenu; break;
    case T::Play: wanted = XPSettings::SceneL1; break;
    case T::Store:
      // Without a DeviceServices system the page is simply not opened. Either way the break leaves
      // only the switch, so the loader call at the end still runs, with the kept name.
      if (DeviceServices* device = engine().system<DeviceServices>())
        device->openUrl(storeHost + "/store/apps/details?id=com.quarrelbrook.hornfield");
      break;
    case T::Options: wanted = XPSettings::sceneOptions; break;
    case T::ChooseWorld: wanted = XPSettings::sceneChooseWorld; break;
    case T::PlayL2: wanted = XPSettings::SceneL2; break;
    default: break;
  }
  loadThroughLoader(engine(), wanted);
}

}  // namespace hf
