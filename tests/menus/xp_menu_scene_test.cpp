// The main menu scene as a player meets it: every button by its name, the way from the loader through
// the creatures, the shop and the courses into the level (by mouse and by keyboard alone), the
// settings that work, the quit button, and the wallet and best score on show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "gameflow/game_manager.h"
#include "menus/menu_carousel.h"
#include "menus/menu_fixture.h"
#include "menus/xp_menu_world_manager.h"
#include "rewards/prize_panels.h"
#include "rewards/rewarded_ads_button.h"
#include "rewards/xp_time_nagging.h"
#include "settings/configuration_director.h"
#include "settings/xp_settings.h"
#include "shop/xp_load_data.h"

namespace hf::test {
namespace {

class MenuSceneTest : public MenuTest {
 protected:
  void openMenu() {
    load("XPMenu");
    run(0.5);
  }
  // The names of the controls a press could reach now.
  std::vector<std::string> onShow() {
    std::vector<std::string> out;
    for (UiElement* e : ui->navigation().controlsOnShow()) out.push_back(e->object().name());
    return out;
  }
  bool shows(const std::string& name) {
    const auto names = onShow();
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  std::string focusName() {
    const UiElement* f = ui->navigation().focus();
    return f && ui->navigation().focusVisible() ? f->object().name() : "-";
  }
  XPMenuWorldManager& nav() { return on<XPMenuWorldManager>("XPMenuWorldManager"); }
  void setMoney(int m) { ConfigurationDirector::Player::setMoney(m); }
};

// The shop's coins video and the prize's video change their label's size with what they offer; on a
// phone's screen either size reads (14 pixels or more).
TEST_F(MenuSceneTest, TheVideoButtonsLabelsReadOnAPhoneInBothTheirSizes) {
  openMenu();
  std::vector<RewardedAdsButton*> buttons;
  engine.forEachObject([&](SceneObject& o) {
    if (RewardedAdsButton* b = o.getComponent<RewardedAdsButton>()) buttons.push_back(b);
  });
  ASSERT_GE(buttons.size(), 2u);
  for (const Vec2 screen : {Vec2(800.f, 360.f), Vec2(844.f, 390.f)})
    for (const RewardedAdsButton* b : buttons) {
      const Label* l = b->buttonText.get();
      if (!l) l = b->object().getComponentInChildren<Label>(true);
      ASSERT_NE(l, nullptr) << b->object().path();
      const Canvas* canvas = l->object().getComponentInParent<Canvas>();
      ASSERT_NE(canvas, nullptr);
      for (int font : {b->fontSizeA, b->fontSizeB})
        EXPECT_GE(static_cast<float>(font) * l->canvasScale().y * canvas->scaleFor(screen), 14.f)
            << b->object().path() << " at font size " << font << " on " << screen.x << "x" << screen.y;
    }
}

// The menu's popups with a paying button beside another: the shop's "Not enough money!" (OK and its
// coins video), the free prize (COLLECT and its video) and the three questions before buying (YES and
// NO) keep them a finger's width (48 pixels) apart on a phone's screen.
TEST_F(MenuSceneTest, ThePopupsPayingButtonsKeepAFingersWidthFromTheirNeighboursOnAPhone) {
  openMenu();
  const std::pair<const char*, const char*> pairs[] = {
      {"Canvas/ItemsMenu/NoCashPopup/ClosePopupsButton", "Canvas/ItemsMenu/NoCashPopup/MenuCoinsVideoButton"},
      {"Canvas/PrizePopup/Box/PrizeCollectButton", "Canvas/PrizePopup/Box/PrizeVideoButton"},
      {"Canvas/ItemsMenu/BuyPopup/BuyConfirmButton", "Canvas/ItemsMenu/BuyPopup/ClosePopupsButton"},
      {"Canvas/PlayerMenu/BuyPlayerPopup/BuyPlayerConfirmButton", "Canvas/PlayerMenu/BuyPlayerPopup/BuyPlayerCloseButton"},
      {"Canvas/LevelMenu/BuyCoursePopup/BuyCourseConfirmButton", "Canvas/LevelMenu/BuyCoursePopup/BuyCourseCloseButton"}};
  for (const auto& pair : pairs) {
    const char* const first = pair.first;  // plain names: clang 14 lets a lambda capture no binding
    const char* const second = pair.second;
    SceneObject* a = nullptr;
    SceneObject* b = nullptr;
    engine.forEachObject([&](SceneObject& o) {  // the popups are closed: their objects are off
      if (o.path() == first) a = &o;
      if (o.path() == second) b = &o;
    });
    ASSERT_TRUE(a && b) << first << " and " << second;
    const Vec4 ra = a->getComponent<Button>()->canvasRect();
    const Vec4 rb = b->getComponent<Button>()->canvasRect();
    const float dx = std::max({0.f, rb.x - (ra.x + ra.z), ra.x - (rb.x + rb.z)});
    const float dy = std::max({0.f, rb.y - (ra.y + ra.w), ra.y - (rb.y + rb.w)});
    const Canvas* canvas = a->getComponentInParent<Canvas>();
    for (const Vec2 screen : {Vec2(800.f, 360.f), Vec2(844.f, 390.f)}) {
      EXPECT_GE(std::sqrt(dx * dx + dy * dy) * canvas->scaleFor(screen), 48.f)
          << first << " and " << second << " on " << screen.x << "x" << screen.y;
    }
  }
}

TEST_F(MenuSceneTest, EveryButtonIsKnownByItsNameAndPassesItsOwnName) {
  openMenu();
  std::map<std::string, int> count;
  engine.forEachObject([&](SceneObject& o) {
    if (o.getComponent<Button>()) ++count[o.name()];
  });
  for (const char* name : {"MenuStartButton", "SettingsButton", "SettingsCloseButton", "SocialMediaButton", "SocialMediaCloseButton",
                           "HighScoreButton", "HighScoreCloseButton", "PlayerMenuButton", "PlayerNextButton", "PlayerPreviousButton",
                           "ChooseItemOKButton", "CourseMenuButton", "CourseNextButton", "CoursePreviousButton", "Item_Poison",
                           "Item_Companion", "BuyConfirmButton", "BuyPlayerButton", "BuyCourseButton", "QuitButton"})
    EXPECT_EQ(count[name], 1) << name;
  EXPECT_EQ(count["BackFromChoosePlayerButton"], 3);  // one on each step; they do the same
  EXPECT_EQ(count["ClosePopupsButton"], 2);           // one on each popup
  EXPECT_EQ(count["BuyButton"], 3);                   // one on each upgrade row
  // A button known by its name hands that name on, so the navigation recognises it.
  engine.forEachObject([&](SceneObject& o) {
    const Button* b = o.getComponent<Button>();
    if (!b) return;
    for (const MethodBinding& m : b->onClick.bindings())
      if (m.method == "ButtonClicked" || m.method == "ItemButtonPressed") {
        EXPECT_EQ(std::get<std::string>(m.argument), o.name()) << o.path();
      }
  });
}

TEST_F(MenuSceneTest, TheWayFromTheLoaderThroughEveryStepIntoTheLevelByMouse) {
  setMoney(6000);
  load("Loader");
  run(2.5);
  ASSERT_EQ(scene(), "XPMenu");
  run(0.5);
  EXPECT_EQ(onShow(), (std::vector<std::string>{"MenuStartButton", "SettingsButton", "SocialMediaButton", "HighScoreButton", "QuitButton"}));
  EXPECT_EQ(labelText("Canvas/Wallet/MoneyLabel"), "6,000");

  ASSERT_TRUE(press("MenuStartButton"));
  run(0.5);
  EXPECT_EQ(nav().currentMenu, Menus::PLAYER);
  EXPECT_TRUE(object("PlayerMenu3D").activeSelf());
  EXPECT_FALSE(shows("MenuStartButton"));
  // The carousel names the creature for the player; the store keeps the entry's own name.
  EXPECT_EQ(labelText("Canvas/PlayerMenu/NameLabel"), "Name : Raptor");
  EXPECT_EQ(engine.prefs().getString("PlayerSelected"), "UVX");
  ASSERT_TRUE(press("PlayerNextButton"));
  frames(2);  // a creature shown for the first time takes its lock in the frames after
  EXPECT_EQ(labelText("Canvas/PlayerMenu/NameLabel"), "Name : Rex");
  EXPECT_EQ(labelText("Canvas/PlayerMenu/CostLabel"), "Cost : $ 2,000");
  EXPECT_EQ(labelText("Canvas/PlayerMenu/LockedLabel"), "Locked");
  EXPECT_FALSE(press("PlayerMenuButton"));  // locked: OK does nothing
  ASSERT_TRUE(press("BuyPlayerButton"));     // it asks first, with the price
  run(0.4);
  EXPECT_EQ(labelText("Canvas/PlayerMenu/BuyPlayerPopup/Question"), "Buy Rex for $ 2,000?");
  EXPECT_EQ(ConfigurationDirector::Player::Money(), 6000);
  EXPECT_FALSE(shows("PlayerMenuButton"));  // the popup covers the screen
  ASSERT_TRUE(press("BuyPlayerConfirmButton"));
  EXPECT_EQ(ConfigurationDirector::Player::Money(), 4000);
  EXPECT_EQ(engine.prefs().getInt("Rex"), 1);
  frames(1);
  EXPECT_EQ(labelText("Canvas/PlayerMenu/LockedLabel"), "");
  EXPECT_EQ(labelText("Canvas/Wallet/MoneyLabel"), "4,000");
  run(0.4);  // the popup fades out
  ASSERT_TRUE(press("PlayerMenuButton"));
  EXPECT_EQ(XPSettings::currentBike, "Rex");
  EXPECT_FLOAT_EQ(XPSettings::hp, 55.f);  // the shown creature's values go to the level
  run(0.5);

  EXPECT_EQ(nav().currentMenu, Menus::ITEMS);
  EXPECT_FALSE(object("PlayerMenu3D").activeSelf());
  ASSERT_TRUE(press("Item_Poison"));
  ASSERT_TRUE(press("Canvas/ItemsMenu/ItemStats/DamageRow/BuyButton"));
  run(0.4);
  EXPECT_EQ(labelText("Canvas/ItemsMenu/BuyPopup/PopUpCost"), "cost : 300");
  EXPECT_FALSE(shows("ChooseItemOKButton"));  // the popup covers the page
  ASSERT_TRUE(press("BuyConfirmButton"));
  EXPECT_EQ(ConfigurationDirector::Player::Money(), 3700);
  EXPECT_FLOAT_EQ(engine.prefs().getFloat("item_Poison_damage"), 0.075f);
  run(0.5);
  ASSERT_TRUE(press("ChooseItemOKButton"));
  run(0.5);

  EXPECT_TRUE(object("LevelMenu3D").activeSelf());
  EXPECT_EQ(labelText("Canvas/LevelMenu/NameLabel"), "Name : Hornfield Valley");
  EXPECT_EQ(engine.prefs().getString("CourseSelected"), "Level1");
  ASSERT_TRUE(press("CourseNextButton"));
  EXPECT_EQ(labelText("Canvas/LevelMenu/NameLabel"), "Name : Greymoor");
  EXPECT_EQ(labelText("Canvas/LevelMenu/CostLabel"), "Cost : $ 3,000");
  ASSERT_TRUE(press("BuyCourseButton"));
  run(0.4);
  EXPECT_EQ(labelText("Canvas/LevelMenu/BuyCoursePopup/Question"), "Buy Greymoor for $ 3,000?");
  ASSERT_TRUE(press("BuyCourseConfirmButton"));
  EXPECT_EQ(ConfigurationDirector::Player::Money(), 700);
  run(0.4);
  EXPECT_EQ(engine.prefs().getInt("Level2"), 1) << "unlocked under the entry's own name";
  ASSERT_TRUE(press("CourseMenuButton"));
  EXPECT_EQ(scene(), "Loader");
  EXPECT_EQ(XPSettings::CurrentLevelToLoad, "BuildLevel1");
  run(2.5);
  ASSERT_EQ(scene(), "BuildLevel1");

  // The level has what was chosen and bought.
  EXPECT_EQ(engine.prefs().getString("PlayerSelected"), "Rex");
  EXPECT_EQ(engine.prefs().getString("CourseSelected"), "Level2");
  EXPECT_TRUE(object("Player/Models/Rex").activeSelf());
  EXPECT_FALSE(object("Player/Models/UVX").activeSelf());
  EXPECT_NE(engine.find("QuarryFloor"), nullptr);  // course two's scenery
  EXPECT_EQ(engine.scenes().renderSettings().skyMaterial, "SkyDusk");
  EXPECT_FLOAT_EQ(on<XPLoadData>("Player").damage, 0.075f);
}

TEST_F(MenuSceneTest, EveryScreenCanBeWorkedWithTheKeyboardAlone) {
  setMoney(2500);
  openMenu();
  key(Key::Down);
  EXPECT_EQ(focusName(), "MenuStartButton");  // the first arrow shows the focus
  key(Key::Down);
  EXPECT_EQ(focusName(), "SocialMediaButton");
  key(Key::Left);
  EXPECT_EQ(focusName(), "SettingsButton");
  key(Key::Return);
  run(0.5);
  EXPECT_EQ(focusName(), "GraphicsToggle");  // the settings panel's first control
  key(Key::Escape);                          // back, by the panel's close button
  run(0.5);
  EXPECT_TRUE(shows("MenuStartButton"));
  EXPECT_EQ(focusName(), "MenuStartButton");

  key(Key::Return);
  run(0.5);
  EXPECT_EQ(focusName(), "PlayerMenuButton");
  key(Key::Right);  // left and right step the creatures, not the focus
  frames(1);
  EXPECT_EQ(labelText("Canvas/PlayerMenu/NameLabel"), "Name : Rex");
  EXPECT_EQ(focusName(), "BuyPlayerButton");  // OK went locked: the focus found the next control
  key(Key::Return);
  run(0.4);
  EXPECT_EQ(focusName(), "BuyPlayerConfirmButton");  // the question takes the focus
  key(Key::Escape);                                  // no: nothing bought
  run(0.4);
  EXPECT_EQ(engine.prefs().getInt("Rex"), 0);
  EXPECT_EQ(ConfigurationDirector::Player::Money(), 2500);
  EXPECT_EQ(focusName(), "BuyPlayerButton");
  key(Key::Right);  // the carousel steps again once the question has gone
  frames(1);
  EXPECT_EQ(labelText("Canvas/PlayerMenu/NameLabel"), "Name : Trike");
  key(Key::Left);
  frames(1);
  EXPECT_EQ(focusName(), "BuyPlayerButton");
  key(Key::Return);
  run(0.4);
  key(Key::Right);  // under the question the arrows go between its buttons, not the creatures
  EXPECT_EQ(focusName(), "BuyPlayerCloseButton");
  EXPECT_EQ(labelText("Canvas/PlayerMenu/NameLabel"), "Name : Rex");
  key(Key::Left);
  key(Key::Return);
  EXPECT_EQ(engine.prefs().getInt("Rex"), 1);
  EXPECT_EQ(ConfigurationDirector::Player::Money(), 500);
  run(0.4);
  key(Key::Up);
  EXPECT_EQ(focusName(), "PlayerMenuButton");
  key(Key::Return);
  run(0.5);
  EXPECT_EQ(nav().currentMenu, Menus::ITEMS);
  EXPECT_EQ(focusName(), "Item_Poison");
  key(Key::Escape);  // back home from the shop
  run(0.5);
  EXPECT_EQ(nav().currentMenu, Menus::HOME);
  EXPECT_TRUE(shows("SettingsButton"));  // the home screen whole again
}

TEST_F(MenuSceneTest, TheMenusPopupsTakeTheFrameAndEscapeClosesThemWithoutPaying) {
  setMoney(100);
  openMenu();
  ASSERT_TRUE(press("SocialMediaButton"));
  run(0.5);
  ASSERT_TRUE(press("ShareButton"));
  run(0.2);
  key(Key::Down);
  EXPECT_EQ(focusName(), "ShareYesButton");  // the popup's own buttons, nothing behind it
  key(Key::Escape);
  frames(1);
  EXPECT_FALSE(object("Canvas/SharePopup").activeSelf());
  EXPECT_EQ(engine.prefs().getInt("Facebook"), 0);
  EXPECT_TRUE(shows("SocialMediaCloseButton"));  // the panel stays; a second Escape leaves it
  key(Key::Escape);
  run(0.5);
  EXPECT_TRUE(shows("MenuStartButton"));

  engine.prefs().deleteKey(XPTimeNagging::PLAYER_LAST_OFFERED_PRIZE);  // a prize is due: the popup may open
  on<XPPanelPrize>("Canvas/MainMenu/FreePrizeSlot").ShowFreePrizePopUp(true);
  frames(1);
  EXPECT_EQ(focusName(), "PrizeCollectButton");  // the frame in use goes onto the popup
  key(Key::Escape);  // the popup's X: no prize paid
  frames(1);
  EXPECT_FALSE(object("Canvas/PrizePopup").activeSelf());
  EXPECT_EQ(ConfigurationDirector::Player::Money(), 100);
}

TEST_F(MenuSceneTest, TheLevelsPanelsTakeTheKeyboardAndTheArrowsInPlayNeverReachPause) {
  load("BuildLevel1");
  key(Key::Return);
  EXPECT_EQ(focusName(), "StartButton");  // the first press shows the focus
  key(Key::Return);
  run(0.5);
  ASSERT_TRUE(GameManager::hasGameStarted);
  for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Return}) key(k);
  EXPECT_FALSE(GameManager::isPaused) << "steering and Return in play leave the pause button alone";
  key(Key::Escape);
  run(0.5);
  ASSERT_TRUE(GameManager::isPaused);
  EXPECT_EQ(focusName(), "ResumeButton");  // the focus went on to the pause panel
  key(Key::Down);
  EXPECT_EQ(focusName(), "PauseMenuButton");
  key(Key::Return);
  run(0.5);
  EXPECT_EQ(scene(), "Loader");
}

TEST_F(MenuSceneTest, SettingsChangeTheFrameRateTheClockAndTheVolumesAtOnceAndForLater) {
  openMenu();
  EXPECT_EQ(engine.prefs().getInt("graphics", -1), 1);  // first run: high graphics
  EXPECT_FLOAT_EQ(engine.prefs().getFloat("Audio.MusicVolume"), 0.4f);  // the configuration's defaults
  EXPECT_FLOAT_EQ(audio->busVolume(AudioBus::Music), 0.4f);
  ASSERT_TRUE(press("SettingsButton"));
  run(0.5);
  EXPECT_FLOAT_EQ(on<Slider>("MusicSlider").value(), 0.4f);
  EXPECT_FLOAT_EQ(on<Slider>("EffectsSlider").value(), 0.5f);

  ASSERT_TRUE(clickByName(engine, "GraphicsToggle"));
  EXPECT_EQ(engine.time().targetFrameRate(), 30);
  EXPECT_EQ(engine.prefs().getInt("graphics"), 0);
  ASSERT_TRUE(clickByName(engine, "UnlimitedTimeToggle"));
  EXPECT_TRUE(GameManager::unlimitedTime);
  EXPECT_EQ(engine.prefs().getInt("UnlimitedTime"), 1);

  ui->navigation().setFocus(&on<Slider>("MusicSlider"), true);
  key(Key::Right);
  EXPECT_NEAR(engine.prefs().getFloat("Audio.MusicVolume"), 0.5f, 1e-5f);
  EXPECT_NEAR(audio->busVolume(AudioBus::Music), 0.5f, 1e-5f);  // heard at once
  on<Slider>("EffectsSlider").setValue(0.f);
  frames(1);
  EXPECT_FLOAT_EQ(audio->busVolume(AudioBus::Effects), 0.f);
  EXPECT_FLOAT_EQ(audio->mixer().busGain(AudioBus::Effects), 0.f);

  // A later start: the mixer and the panel take what was chosen.
  AudioSystem restarted(engine, std::make_unique<NullAudioOutput>());
  EXPECT_NEAR(restarted.busVolume(AudioBus::Music), 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(restarted.busVolume(AudioBus::Effects), 0.f);
  engine.time().setTargetFrameRate(60);
  GameManager::unlimitedTime = false;
  openMenu();
  EXPECT_EQ(engine.time().targetFrameRate(), 30);
  EXPECT_FALSE(on<Toggle>("GraphicsToggle").isOn());
  EXPECT_TRUE(on<Toggle>("UnlimitedTimeToggle").isOn());
  EXPECT_TRUE(GameManager::unlimitedTime);
}

TEST_F(MenuSceneTest, TheHighScorePanelShowsTheBestAndBothCloseButtonsGoHome) {
  engine.prefs().setInt("score", 12345);
  openMenu();
  for (const char* open : {"HighScoreButton", "SocialMediaButton"})
    for (const char* close : {"HighScoreCloseButton", "SocialMediaCloseButton"}) {
      SCOPED_TRACE(std::string(open) + " " + close);
      ASSERT_TRUE(press(open));
      run(0.5);
      EXPECT_EQ(labelText("Canvas/PlayerSocialMedia/BestScore"), "Best score : 12,345");
      EXPECT_FALSE(shows("MenuStartButton"));
      ASSERT_TRUE(press(close));
      run(0.5);
      EXPECT_TRUE(shows("MenuStartButton"));
      EXPECT_TRUE(shows("HighScoreButton"));
    }
}

TEST_F(MenuSceneTest, TheQuitButtonIsThereOnTheDesktopOnly) {
  openMenu();
  ASSERT_TRUE(press("QuitButton"));
  ASSERT_FALSE(device->calls().empty());
  EXPECT_EQ(device->calls().back().what, "quit");
  input->setPlatform(Platform::Android);
  openMenu();
  EXPECT_FALSE(shows("QuitButton"));
  EXPECT_TRUE(shows("HighScoreButton"));
}

}  // namespace
}  // namespace hf::test
