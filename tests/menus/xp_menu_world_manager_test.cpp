// The main menu's way between its panels: every button and confirmation of the navigation, with the
// choice steps on and off, the panels each one shows and hides, the 3D stages and the menu state; and
// the scene buttons that jump through the loader.
#include <gtest/gtest.h>

#include "menus/menu_fixture.h"
#include "menus/xp_fade.h"
#include "menus/xp_menu_world_manager.h"
#include "platform/ui/tween_components.h"
#include "settings/xp_settings.h"

namespace hf::test {
namespace {

// The panels in a fixed order, for the tables: home, settings buttons, options button (the play
// button's pop), social, creatures, settings, courses, items.
constexpr const char* kPanels[] = {"Home", "Buttons", "Options", "Social", "Creatures", "Settings", "Courses", "Items"};

class MenuNavigationTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    build();
  }
  // The panels, stages and navigation, made in code (a start of a game replaces them with the loader).
  void build() {
    SceneObject& canvas = engine.createObject("Canvas");
    canvas.addComponent<Canvas>();
    for (const char* name : kPanels) {
      SceneObject& p = engine.createObject(name, &canvas);
      auto* tween = p.addComponent<TweenPosition>();
      tween->from = {0.f, -800.f, 0.f};  // below the screen
      p.addComponent<XPFade>();
      engine.createObject("Face", &p).addComponent<Image>();
      const bool startsShown = std::string(name) == "Home" || std::string(name) == "Buttons" || std::string(name) == "Options";
      tween->sample(startsShown ? 1.f : 0.f);
    }
    stage1 = &engine.createObject("CreatureStage");
    stage2 = &engine.createObject("CourseStage");
    stage1->setActive(false);
    stage2->setActive(false);
    SceneObject& m = engine.createObject("XPMenuWorldManager");
    menu = m.addComponent<XPMenuWorldManager>();
    menu->mainMenu = tween("Home");
    menu->settingsButtonsHolder = tween("Buttons");
    menu->optionsButton = tween("Options");
    menu->playerSocialMedia = tween("Social");
    menu->playerMenu = tween("Creatures");
    menu->playerOptions = tween("Settings");
    menu->levelMenu = tween("Courses");
    menu->itemsMenu = tween("Items");
    menu->playerMenu3D = stage1;
    menu->levelMenu3D = stage2;
    frames(1);
  }
  Tweener* tween(const std::string& panel) { return engine.find("Canvas/" + panel)->getComponent<Tweener>(); }
  // 'S' shown, 'h' hidden, per panel in kPanels order, then the two stages as '1' or '0'.
  std::string state() {
    std::string out;
    for (const char* p : kPanels) {
      Tweener* t = tween(p);
      const bool shown = t->isPlaying() ? t->playingForward() : t->factor() >= 1.f;
      out += shown ? 'S' : 'h';
    }
    out += ' ';
    out += stage1->activeSelf() ? '1' : '0';
    out += stage2->activeSelf() ? '1' : '0';
    return out;
  }
  // Sets up where the menu stands before the button, as "state()" writes it.
  void standAt(const std::string& s) {
    for (std::size_t i = 0; i < std::size(kPanels); ++i) {
      tween(kPanels[i])->stop();
      tween(kPanels[i])->sample(s[i] == 'S' ? 1.f : 0.f);
    }
    stage1->setActive(s[9] == '1');
    stage2->setActive(s[10] == '1');
  }

  XPMenuWorldManager* menu = nullptr;
  SceneObject* stage1 = nullptr;
  SceneObject* stage2 = nullptr;
};

// Home screen as the scene starts: home, settings buttons and the play button shown.
constexpr const char* kHome = "SSShhhhh 00";

TEST_F(MenuNavigationTest, EachMenuButtonShowsAndHidesItsPanels) {
  struct Case {
    const char* button;
    const char* before;
    Menus menuBefore;
    bool player, items, level;
    const char* after;
    Menus menuAfter;
  };
  const Case cases[] = {
      {"MenuStartButton", kHome, Menus::HOME, true, true, true, "hhShShhh 10", Menus::PLAYER},
      {"MenuStartButton", kHome, Menus::HOME, false, true, true, "hhShhhhS 00", Menus::ITEMS},
      {"MenuStartButton", kHome, Menus::HOME, false, false, true, "ShShhhhh 00", Menus::HOME},
      // Back from any step hides all three steps and both stages, and the home screen comes back whole.
      {"BackFromChoosePlayerButton", "hhShShhh 10", Menus::PLAYER, true, true, true, kHome, Menus::HOME},
      {"BackFromChoosePlayerButton", "hhShhhhS 00", Menus::ITEMS, true, true, true, kHome, Menus::HOME},
      {"BackFromChoosePlayerButton", "hhShhhSh 01", Menus::ITEMS, true, true, true, kHome, Menus::HOME},
      {"BackFromChoosePlayerButton", "hhShhhSh 01", Menus::ITEMS, false, false, true, kHome, Menus::HOME},
      {"SettingsButton", kHome, Menus::HOME, true, true, true, "hhShhShh 00", Menus::HOME},
      {"SettingsCloseButton", "hhShhShh 00", Menus::HOME, true, true, true, kHome, Menus::HOME},
      {"SocialMediaButton", kHome, Menus::HOME, true, true, true, "hhSShhhh 00", Menus::HOME},
      {"HighScoreButton", kHome, Menus::HOME, true, true, true, "hhSShhhh 00", Menus::HOME},  // the same panel
      {"SocialMediaCloseButton", "hhSShhhh 00", Menus::HOME, true, true, true, kHome, Menus::HOME},
      {"HighScoreCloseButton", "hhSShhhh 00", Menus::HOME, true, true, true, kHome, Menus::HOME},
      {"NoSuchButton", kHome, Menus::HOME, true, true, true, kHome, Menus::HOME},
      {"menustartbutton", kHome, Menus::HOME, true, true, true, kHome, Menus::HOME},  // names match exactly
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " from " + c.before);
    standAt(c.before);
    menu->currentMenu = c.menuBefore;
    menu->showPlayerChoice = c.player;
    menu->showItemsChoice = c.items;
    menu->showLevelChoice = c.level;
    SceneObject& pressed = engine.createObject(c.button);  // the button is known by its object's name
    menu->ButtonClicked(pressed);
    EXPECT_EQ(state(), c.after);
    EXPECT_EQ(menu->currentMenu, c.menuAfter);
    run(0.5);  // the tweens end where they were sent
    EXPECT_EQ(state(), c.after);
    engine.destroyImmediate(pressed);
  }
}

TEST_F(MenuNavigationTest, EachConfirmationMovesOnToTheNextStepOrStartsTheGame) {
  struct Case {
    const char* name;
    const char* before;
    bool items, level;
    const char* after;  // nullptr: the game starts
    Menus menuAfter;
  };
  const Case cases[] = {
      {"ChoosePlayerOK", "hhShShhh 10", true, true, "hhShhhhS 00", Menus::ITEMS},
      {"ChoosePlayerOK", "hhShShhh 10", false, true, "hhShhhSh 01", Menus::PLAYER},
      {"ChoosePlayerOK", "hhShShhh 10", false, false, nullptr, Menus::PLAYER},
      {"ChooseItemOK", "hhShhhhS 00", true, true, "hhShhhSh 01", Menus::WORLD},
      {"ChooseItemOK", "hhShhhhS 00", true, false, nullptr, Menus::ITEMS},
      {"ChooseLevelOK", "hhShhhSh 01", true, true, nullptr, Menus::WORLD},
      {"SomethingElse", "hhShhhSh 01", true, true, "hhShhhSh 01", Menus::WORLD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " from " + c.before);
    XPSettings::CurrentLevelToLoad = "XPMenu";
    standAt(c.before);
    menu->currentMenu = std::string(c.name) == "ChoosePlayerOK" ? Menus::PLAYER
                        : std::string(c.name) == "ChooseItemOK" ? Menus::ITEMS
                                                                : Menus::WORLD;
    menu->showItemsChoice = c.items;
    menu->showLevelChoice = c.level;
    menu->ButtonClickedWithName(c.name);
    if (c.after) {
      EXPECT_EQ(menu->currentMenu, c.menuAfter);
      EXPECT_EQ(state(), c.after);
      EXPECT_EQ(XPSettings::CurrentLevelToLoad, "XPMenu");
    } else {
      // Called outside a frame, the loader replaces the menu at once; the loader goes on to the level.
      EXPECT_EQ(scene(), "Loader");
      EXPECT_EQ(XPSettings::CurrentLevelToLoad, "BuildLevel1");
      build();
    }
  }
}

TEST_F(MenuNavigationTest, AllStepsOnTheWayToAGameGoHomeToCreaturesToItemsToCourses) {
  menu->ButtonClickedNamed("MenuStartButton");
  EXPECT_EQ(menu->currentMenu, Menus::PLAYER);
  EXPECT_EQ(state(), "hhShShhh 10");
  menu->ButtonClickedWithName("ChoosePlayerOK");
  EXPECT_EQ(state(), "hhShhhhS 00");
  menu->ButtonClickedWithName("ChooseItemOK");
  EXPECT_EQ(state(), "hhShhhSh 01");
  run(2.0);
  // Hidden panels have faded out: their widgets are off, so nothing on them can be pressed.
  EXPECT_FALSE(object("Canvas/Creatures/Face").getComponent<Image>()->enabled());
  EXPECT_TRUE(object("Canvas/Courses/Face").getComponent<Image>()->enabled());
  menu->ButtonClickedWithName("ChooseLevelOK");
  EXPECT_EQ(scene(), "Loader");
  EXPECT_EQ(XPSettings::CurrentLevelToLoad, "BuildLevel1");
}

TEST_F(MenuNavigationTest, SceneButtonsSetTheirTargetAndGoThroughTheLoader) {
  using T = XPButtonManagerLevels::ButtonType;
  struct Case {
    T type;
    const char* target;
    const char* logged;
  };
  const Case cases[] = {
      {T::MainMenu, "XPMenu", "MainMenu"},           {T::Play, "BuildLevel1", "Play"},
      {T::Unused, "Unchanged", "2"},                 {T::Store, "Unchanged", "Store"},
      {T::Options, "MenuChooseCourse", "Options"},   {T::ChooseWorld, "MenuChooseCourse", "ChooseWorld"},
      {T::PlayL2, "BuildLevel1", "PlayL2"},          {static_cast<T>(9), "Unchanged", "9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    load("BuildLevel1");
    XPSettings::CurrentLevelToLoad = "Unchanged";
    auto* button = engine.createObject("SceneButton").addComponent<XPButtonManagerLevels>();
    button->buttonType = c.type;
    const std::size_t urls = device->openedUrls().size();
    engine.log().clear();
    button->ButtonPress();
    EXPECT_EQ(XPSettings::CurrentLevelToLoad, c.target);
    EXPECT_EQ(engine.log().count(c.logged), 1);
    EXPECT_EQ(device->openedUrls().size(), urls + (c.type == T::Store ? 1u : 0u));
    frames(1);
    EXPECT_EQ(scene(), "Loader");
  }
  EXPECT_EQ(device->openedUrls().back(), "https://play.google.com/store/apps/details?id=com.quarrelbrook.hornfield");
}

}  // namespace
}  // namespace hf::test
