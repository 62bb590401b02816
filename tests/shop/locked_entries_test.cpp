// Menu entries and their locks: the stats a shown entry hands to the game-wide settings, entries
// unlocked at start or by an unlock video, the "Locked" label, the wallet label, and buying a locked
// entry for its price: once, never twice, and nothing taken without the money.
#include <gtest/gtest.h>

#include "menus/menu_carousel.h"
#include "menus/menu_fixture.h"
#include "settings/configuration_director.h"
#include "settings/xp_settings.h"
#include "shop/entry_purchase.h"
#include "shop/locked_entries.h"

namespace hf::test {
namespace {

class LockedEntriesTest : public MenuTest {
 protected:
  // Two course entries on a stage, each with a lock, a video button and the shared play button.
  void build(bool firstUnlockedAtStart = true) {
    SceneObject& manager = engine.createObject("CourseManager");
    carousel = manager.addComponent<MenuScript>();
    carousel->menuType = MenuType::course;
    SceneObject& play = engine.createObject("CourseMenuButton");
    playButton = play.addComponent<Button>();
    stage = &engine.createObject("Stage");
    stage->setActive(false);
    int i = 0;
    for (const char* name : {"Level1", "Level2"}) {
      SceneObject& e = engine.createObject(name, stage);
      auto* stats = e.addComponent<LevelStats>();
      stats->cost = i == 0 ? 0 : 3000;
      stats->firstPrize = 100 + i;
      auto* lock = e.addComponent<LockedItem>();
      lock->unlockedAtStart = i == 0 && firstUnlockedAtStart;
      lock->levelButton = playButton;
      lock->buyButton = engine.createObject(std::string("Video") + name).addComponent<Button>();
      carousel->menuCars.push_back({&e});
      if (i > 0) e.setActive(false);  // as the menu scene has them: the first on show
      ++i;
    }
    stage->setActive(true);
    frames(2);
  }
  XPBuyEntry& buyer() {
    SceneObject& o = engine.createObject("Shop");
    auto* b = o.addComponent<XPBuyEntry>();
    b->menuScript = carousel;
    SceneObject& button = engine.createObject("BuyCourseButton");
    b->buyButton = button.addComponent<Button>();
    b->priceLabel = engine.createObject("Text", &button).addComponent<Label>();
    b->message = engine.createObject("Message").addComponent<Label>();
    frames(1);
    return *b;
  }
  bool videoShown(const char* entry) {
    bool on = false;
    engine.forEachObject([&](SceneObject& o) {
      if (o.name() == std::string("Video") + entry) on = o.activeSelf();
    });
    return on;
  }
  MenuScript* carousel = nullptr;
  Button* playButton = nullptr;
  SceneObject* stage = nullptr;
};

TEST_F(LockedEntriesTest, TheShownEntryHandsItsValuesToTheGameWideSettings) {
  SceneObject& stageObject = engine.createObject("Creatures");
  stageObject.setActive(false);
  auto* a = engine.createObject("Rex", &stageObject).addComponent<VehicleStats>();
  a->engineTorque = 0.04f, a->maximumSpeed = 10.f, a->acceleration = 7.f, a->nitroTime = 14.f, a->hp = 55.f;
  EXPECT_EQ(a->itemName, "");
  stageObject.setActive(true);
  EXPECT_EQ(a->itemName, "Rex");
  EXPECT_EQ(a->cost, 2000);
  EXPECT_FLOAT_EQ(XPSettings::engineTorque, 0.04f);
  EXPECT_FLOAT_EQ(XPSettings::topSpeed, 10.f);
  EXPECT_FLOAT_EQ(XPSettings::accelBoost, 7.f);
  EXPECT_FLOAT_EQ(XPSettings::NitroTime, 14.f);
  EXPECT_FLOAT_EQ(XPSettings::hp, 55.f);

  build();
  EXPECT_EQ(XPSettings::FirstPrize, 100);  // the first course is on show
  key(Key::Right);
  EXPECT_EQ(XPSettings::FirstPrize, 101);
  EXPECT_EQ(XPSettings::SecondPrize, 800000);
  EXPECT_EQ(XPSettings::ThirdPrize, 500000);
}

TEST_F(LockedEntriesTest, AnEntryUnlockedAtStartCanBePlayedFromTheFirstFrame) {
  build();
  EXPECT_EQ(engine.prefs().getInt("Level1"), 1);
  EXPECT_TRUE(playButton->interactable);
  EXPECT_FALSE(videoShown("Level1"));
  EXPECT_TRUE(on<LockedItem>("Level1").unlocked);
  key(Key::Right);  // the second is locked: the shared play button locks with it
  EXPECT_FALSE(playButton->interactable);
  EXPECT_TRUE(videoShown("Level2"));
  EXPECT_FALSE(engine.prefs().hasKey("Level2"));  // a lock is never stored as 0
  engine.prefs().setInt("Level2", 2);             // only 1 unlocks
  frames(1);
  EXPECT_FALSE(playButton->interactable);
}

TEST_F(LockedEntriesTest, AnUnlockVideoUnlocksItsEntryAndHidesEveryVideoButton) {
  build(false);
  // Both entries live: show them both as a screen of level buttons would.
  for (const auto& e : carousel->menuCars) e.car->setActive(true);
  carousel->setEnabled(false);
  frames(1);
  EXPECT_TRUE(videoShown("Level1"));
  EXPECT_TRUE(videoShown("Level2"));
  engine.prefs().setInt("Level2", 1);  // what a finished unlock video stores
  engine.prefs().setInt("JustUnlocked", 1);
  frames(1);
  EXPECT_TRUE(on<LockedItem>("Level2").unlocked);
  EXPECT_FALSE(on<LockedItem>("Level1").unlocked);
  EXPECT_FALSE(videoShown("Level1"));
  EXPECT_FALSE(videoShown("Level2"));
  // The next LockedItem made clears the flag; one made after it offers its video again.
  engine.createObject("Level3").addComponent<LockedItem>();
  EXPECT_EQ(engine.prefs().getInt("JustUnlocked"), 0);
}

TEST_F(LockedEntriesTest, LabelsSayLockedAndShowTheWalletWithThousandsSeparators) {
  SceneObject& b = engine.createObject("Play");
  Button* button = b.addComponent<Button>();
  SceneObject& l = engine.createObject("LockedText");
  Label* locked = l.addComponent<Label>();
  l.addComponent<ShowIfButtonLocked>()->button = button;
  Label* money = engine.createObject("MoneyLabel").addComponent<Label>();
  money->object().addComponent<DisplayPlayerData>();
  Label* coins = engine.createObject("CoinsLabel").addComponent<Label>();
  coins->object().addComponent<DisplayPlayerData>();
  Label* other = engine.createObject("Wallet").addComponent<Label>();
  other->text = "as it was";
  other->object().addComponent<DisplayPlayerData>();
  ConfigurationDirector::Player::setMoney(1234567);
  ConfigurationDirector::Player::setCoins(-1500);
  frames(1);
  EXPECT_EQ(locked->text, "");
  EXPECT_EQ(money->text, "1,234,567");
  EXPECT_EQ(coins->text, "-1,500");
  EXPECT_EQ(other->text, "as it was");
  button->interactable = false;
  ConfigurationDirector::Player::setMoney(999);
  frames(1);
  EXPECT_EQ(locked->text, "Locked");
  EXPECT_EQ(money->text, "999");
}

TEST_F(LockedEntriesTest, ALockedEntryIsBoughtForItsPriceOnlyWithTheMoney) {
  struct Case {
    int money;
    bool bought;
    int left;
    const char* message;
  };
  const Case cases[] = {
      {2999, false, 2999, "Not enough money: $ 3,000 needed"},
      {0, false, 0, "Not enough money: $ 3,000 needed"},
      {3000, true, 0, "Unlocked!"},
      {10000, true, 7000, "Unlocked!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money);
    engine.scenes().unloadAll();
    engine.prefs().deleteAll();
    ConfigurationDirector::resetStatics();
    bindGameServices(engine);
    ConfigurationDirector::Player::setMoney(c.money);
    build();
    XPBuyEntry& shop = buyer();
    EXPECT_FALSE(shop.buyButton->object().activeSelf());  // the free course is not for sale
    key(Key::Right);
    ASSERT_TRUE(shop.buyButton->object().activeSelf());
    EXPECT_EQ(shop.priceLabel->text, "Buy : $ 3,000");
    engine.prefs().save();
    shop.Buy();
    EXPECT_EQ(ConfigurationDirector::Player::Money(), c.left);
    EXPECT_EQ(engine.prefs().getInt("Player.Money"), c.left);
    EXPECT_EQ(engine.prefs().getInt("Level2"), c.bought ? 1 : 0);
    EXPECT_EQ(shop.message->text, c.message);
    EXPECT_FALSE(engine.prefs().dirty()) << "a purchase is saved at once";
    frames(1);
    EXPECT_EQ(playButton->interactable, c.bought);
    EXPECT_EQ(shop.buyButton->object().activeSelf(), !c.bought);
    if (!c.bought) continue;
    shop.Buy();  // bought already: never paid for twice
    EXPECT_EQ(ConfigurationDirector::Player::Money(), c.left);
    key(Key::Left);
    EXPECT_EQ(shop.message->text, "");  // another entry: the words of the last try go
    key(Key::Right);
    EXPECT_FALSE(shop.buyButton->object().activeSelf());
  }
}

}  // namespace
}  // namespace hf::test
