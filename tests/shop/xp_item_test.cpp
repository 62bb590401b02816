// Upgradable items: the first creation stores an item's values under "item_" + name + suffix, later
// ones load them; upgrades store at once and only touch their own item; a level's XPLoadData reads the
// same keys, or the game's starting values before anything was stored; values survive a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "platform/core/engine.h"
#include "platform/prefs/file_pref_store.h"
#include "shop/item_table.h"
#include "shop/xp_item.h"
#include "shop/xp_load_data.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace hf::test {
namespace {

// A component made with `setup` applied first, as a scene file sets fields before creation.
template <class T>
T& make(Engine& e, const std::function<void(T&)>& setup) {
  SceneObject& o = e.createObject("Item");
  o.setActive(false);
  T* c = o.addComponent<T>();
  setup(*c);
  o.setActive(true);
  return *c;
}

// Every stored value of one item, as text.
std::map<std::string, std::string> storedItem(const PrefStore& prefs, const std::string& name) {
  std::map<std::string, std::string> out;
  for (const std::string& key : prefs.keys())
    if (key.starts_with("item_" + name + "_"))
      out[key] = prefs.typeOf(key) == PrefType::Float ? std::to_string(prefs.getFloat(key)) : std::to_string(prefs.getInt(key));
  return out;
}

class ItemTest : public EngineTest {
 protected:
  XPItem& item(const std::string& name, const std::function<void(XPItem&)>& setup = {}) {
    return make<XPItem>(engine, [&](XPItem& i) {
      i.name = name;
      if (setup) setup(i);
    });
  }
  XPLoadData& loader(const std::string& name) {
    return make<XPLoadData>(engine, [&](XPLoadData& d) { d.loadName = name; });
  }
  PrefStore& prefs() { return engine.prefs(); }
};

TEST_F(ItemTest, AFreshStoreReceivesTheClassDefaultsWhileAmountLeftStaysZero) {
  XPItem& shield = item("Shield");
  struct Key {
    const char* suffix;
    bool isFloat;
    float value;
  };
  for (const Key& k : {Key{"_startingAmount", false, 3}, Key{"_amountLeft", false, 3}, Key{"_cost", false, 500},
                       Key{"_duration", true, 5}, Key{"_cooldown", true, 5}, Key{"_damage", true, 20},
                       Key{"_pointsForUsing", false, 100}, Key{"_unlocked", false, 0}, Key{"_unlockedAtStart", false, 0},
                       Key{"_resetAmountEveryGame", false, 1}}) {
    const std::string key = std::string("item_Shield") + k.suffix;
    ASSERT_TRUE(prefs().typeOf(key)) << key;
    EXPECT_EQ(*prefs().typeOf(key), k.isFloat ? PrefType::Float : PrefType::Int) << key;
    EXPECT_FLOAT_EQ(k.isFloat ? prefs().getFloat(key) : static_cast<float>(prefs().getInt(key)), k.value) << key;
  }
  EXPECT_EQ(shield.amountLeft, 0);
  EXPECT_EQ(shield.COOLDOWN_KEY, "item_Shield_cooldown");
}

TEST_F(ItemTest, AnAbsentDurationOrCooldownReceivesTheStartValueAndTheFieldKeepsItsOwn) {
  XPItem& i = item("Shield", [](XPItem& x) {
    x.duration = 9.f;
    x.startDuration = 6.f;
    x.cooldown = 8.f;
    x.startCooldown = 7.f;
  });
  EXPECT_FLOAT_EQ(prefs().getFloat("item_Shield_duration"), 6.f);
  EXPECT_FLOAT_EQ(prefs().getFloat("item_Shield_cooldown"), 7.f);
  EXPECT_FLOAT_EQ(i.duration, 9.f);
  EXPECT_FLOAT_EQ(i.cooldown, 8.f);
  // The next creation loads what is stored: the store wins over the scene object from now on.
  XPItem& again = item("Shield", [](XPItem& x) { x.duration = 9.f; });
  EXPECT_FLOAT_EQ(again.duration, 6.f);
}

TEST_F(ItemTest, UpgradesStoreAtOnceAndNeverTouchAnotherItem) {
  XPItem& first = item("Shield");
  XPItem& second = item("Boots");
  const auto boots = storedItem(prefs(), "Boots");
  ASSERT_EQ(boots.size(), 10u);
  first.SetCooldownLeft();
  first.SetCooldownLeft();
  first.SetCooldownLeft();
  first.SetDurationLeft();
  first.SetDamageLeft();
  first.SetAmountLeft(true, true, 0);
  EXPECT_FLOAT_EQ(first.cooldown, 2.f);
  EXPECT_FLOAT_EQ(prefs().getFloat("item_Shield_cooldown"), 2.f);
  EXPECT_FLOAT_EQ(prefs().getFloat("item_Shield_duration"), 6.f);
  EXPECT_FLOAT_EQ(prefs().getFloat("item_Shield_damage"), 30.f);
  EXPECT_EQ(prefs().getInt("item_Shield_startingAmount"), 4);
  EXPECT_EQ(storedItem(prefs(), "Boots"), boots);
  EXPECT_FLOAT_EQ(second.cooldown, 5.f);
  // A level reads the upgraded values of the item it names.
  XPLoadData& level = loader("Shield");
  EXPECT_FLOAT_EQ(level.cooldown, 2.f);
  EXPECT_FLOAT_EQ(level.duration, 6.f);
  EXPECT_FLOAT_EQ(level.damage, 30.f);
}

TEST_F(ItemTest, AnAmmoUpgradeRaisesTheStartingAmountAndStoresTheUnchangedAmountLeft) {
  XPItem& i = item("Shield");
  i.amountLeft = 1;
  i.SetAmountLeft(true, true, 0);
  EXPECT_EQ(i.startingAmount, 4);
  EXPECT_EQ(prefs().getInt("item_Shield_startingAmount"), 4);
  EXPECT_EQ(prefs().getInt("item_Shield_amountLeft"), 1);
  // Outside a purchase only amountLeft moves, and it is stored only when reset every game is set.
  i.SetAmountLeft(false, false, 1);
  EXPECT_EQ(i.amountLeft, 0);
  EXPECT_EQ(prefs().getInt("item_Shield_amountLeft"), 0);
  i.resetAmountEveryGame = false;
  i.SetAmountLeft(true, false, 2);
  EXPECT_EQ(i.amountLeft, 2);
  EXPECT_EQ(prefs().getInt("item_Shield_amountLeft"), 0);
  EXPECT_EQ(i.startingAmount, 4);
}

TEST_F(ItemTest, OnlyAStoredOneIsTrue) {
  struct Case {
    int stored;
    bool read;
  };
  for (const Case& c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
    prefs().setInt("item_Shield_unlocked", c.stored);
    prefs().setInt("item_Shield_resetAmountEveryGame", c.stored);
    XPItem& i = item("Shield", [](XPItem& x) { x.unlocked = !x.unlocked; });
    EXPECT_EQ(i.unlocked, c.read) << c.stored;
    EXPECT_EQ(i.resetAmountEveryGame, c.read) << c.stored;
    EXPECT_EQ(prefs().getInt("item_Shield_unlocked"), c.stored);  // read, never rewritten
  }
}

TEST_F(ItemTest, AnItemWithoutANameStoresNothing) {
  XPItem& i = item("");
  i.SetCooldownLeft();
  i.SetAmountLeft(true, true, 0);
  EXPECT_TRUE(prefs().keys().empty());
  EXPECT_FLOAT_EQ(i.cooldown, 4.f);
  EXPECT_EQ(i.startingAmount, 4);
}

TEST_F(ItemTest, AnUnreadableStoredValueIsReportedAndKeptAndTheItemKeepsItsOwn) {
  prefs().setString("item_Shield_duration", "long");
  prefs().setString("item_Shield_cooldown", " 3.5 ");  // a number written as text by hand: still read
  XPItem& i = item("Shield");
  EXPECT_FLOAT_EQ(i.duration, 5.f);
  EXPECT_FLOAT_EQ(i.cooldown, 3.5f);
  EXPECT_EQ(prefs().getString("item_Shield_duration"), "long");
  EXPECT_TRUE(engine.log().contains("item_Shield_duration holds \"long\", which is not a number: the item keeps 5"));
  XPLoadData& level = loader("Shield");
  EXPECT_FLOAT_EQ(level.duration, 0.f);  // the game has no starting value for a "Shield"
  EXPECT_FLOAT_EQ(level.cooldown, 3.5f);
}

TEST_F(ItemTest, ALevelReadsZeroForAnUnknownItemAndTheStartingValuesForTheGamesOwn) {
  XPLoadData& unknown = loader("Nothing");
  EXPECT_FLOAT_EQ(unknown.duration, 0.f);
  EXPECT_FLOAT_EQ(unknown.cooldown, 0.f);
  EXPECT_FLOAT_EQ(unknown.damage, 0.f);
  for (const ItemValues& v : gameItems()) {
    XPLoadData& level = loader(v.name);
    EXPECT_FLOAT_EQ(level.duration, v.startDuration) << v.name;
    EXPECT_FLOAT_EQ(level.cooldown, v.startCooldown) << v.name;
    EXPECT_FLOAT_EQ(level.damage, v.damage) << v.name;
    EXPECT_GT(level.duration, 0.f) << v.name;  // a companion that stays 0 s never shows
  }
  EXPECT_TRUE(prefs().keys().empty());  // a level only reads
}

TEST_F(ItemTest, TheShopsItemOfAGameItemStartsFromTheGamesValuesAndTheLevelAgrees) {
  XPItem& poison = item("Poison");
  const ItemValues& start = *findGameItem("Poison");
  EXPECT_FLOAT_EQ(poison.damage, start.damage);
  EXPECT_FLOAT_EQ(poison.maxDuration, start.maxDuration);
  EXPECT_EQ(poison.cost, start.cost);
  EXPECT_EQ(poison.infoText, start.infoText);
  EXPECT_FLOAT_EQ(prefs().getFloat("item_Poison_damage"), start.damage);
  poison.SetDurationLeft();
  XPLoadData& level = loader("Poison");
  EXPECT_FLOAT_EQ(level.duration, start.startDuration + start.durationBuyAdd);
  EXPECT_FLOAT_EQ(level.cooldown, start.startCooldown);
  // Every limit can be reached from the start by whole steps, in the direction the step goes.
  for (const ItemValues& v : gameItems()) {
    EXPECT_LE(v.startDuration, v.maxDuration) << v.name;
    EXPECT_GE(v.startCooldown, v.maxCooldown) << v.name;
    EXPECT_LE(v.damage, v.maxDamage) << v.name;
    EXPECT_GE(v.cooldown - v.cooldownBuyAdd * 4, 0.f) << v.name;
  }
}

TEST(ItemRestart, UpgradedValuesSurviveARestartOfTheApp) {
  const std::string dir = makeTempDir("hf-items-");
  const std::string path = dir + "/prefs.json";
  {
    Log log;
    Engine engine;
    engine.setPrefs(std::make_unique<FilePrefStore>(path, log));
    XPItem& poison = make<XPItem>(engine, [](XPItem& i) { i.name = "Poison"; });
    poison.SetDurationLeft();
    poison.SetDamageLeft();
    engine.shutdown();  // saves the store, as quitting does
  }
  Log log;
  Engine engine;
  engine.setPrefs(std::make_unique<FilePrefStore>(path, log));
  const ItemValues& start = *findGameItem("Poison");
  XPItem& poison = make<XPItem>(engine, [](XPItem& i) { i.name = "Poison"; });
  EXPECT_FLOAT_EQ(poison.duration, start.startDuration + start.durationBuyAdd);
  EXPECT_FLOAT_EQ(poison.damage, start.damage + start.damageBuyAdd);
  XPLoadData& level = make<XPLoadData>(engine, [](XPLoadData& d) { d.loadName = "Poison"; });
  EXPECT_FLOAT_EQ(level.duration, start.startDuration + start.durationBuyAdd);
  EXPECT_FLOAT_EQ(level.damage, start.damage + start.damageBuyAdd);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hf::test
