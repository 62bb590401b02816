// One press, one purchase: the YES of every buy question of the menu (an upgrade, a locked creature,
// a locked course) takes its first press and ignores a double click, one frame or 90 ms apart, until
// the question is asked again; a locked entry is never bought without its question, whose NO and
// Escape buy nothing.
#include <gtest/gtest.h>

#include "menus/menu_fixture.h"
#include "settings/configuration_director.h"

namespace hf::test {
namespace {

class ConfirmOnceTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    load("XPMenu");
    run(0.5);
  }
  int money() { return ConfigurationDirector::Player::Money(); }
  void setMoney(int m) { ConfigurationDirector::Player::setMoney(m); }
  bool active(const std::string& path) { return object(path).activeInHierarchy(); }
  void toShop() {
    ASSERT_TRUE(press("MenuStartButton"));
    run(0.5);
    ASSERT_TRUE(press("PlayerMenuButton"));
    run(0.5);
    ASSERT_TRUE(press("Item_Poison"));
  }
  void toCourses() {
    toShop();
    ASSERT_TRUE(press("ChooseItemOKButton"));
    run(0.5);
  }
};

// What a question sells: the button that asks, its YES, the price and what one purchase stores.
struct Sale {
  const char* what;
  const char* ask;
  const char* yes;
  int price;
  const char* key;
  float once;  // the value under key after one purchase
  const char* refused;  // the object that says "not enough money"
};

const Sale kSales[] = {
    {"an upgrade", "Canvas/ItemsMenu/ItemStats/DamageRow/BuyButton", "BuyConfirmButton", 300, "item_Poison_damage",
     0.075f, "Canvas/ItemsMenu/NoCashPopup"},
    {"a creature", "BuyPlayerButton", "BuyPlayerConfirmButton", 2000, "Rex", 1.f, ""},
    {"a course", "BuyCourseButton", "BuyCourseConfirmButton", 3000, "Level2", 1.f, ""},
};

class DoubleClickTest : public ConfirmOnceTest, public testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(DoubleClickTest, ADoubleClickOnYesBuysOnceAndNeverSaysNotEnoughMoney) {
  const Sale& sale = kSales[std::get<0>(GetParam())];
  const int gap = std::get<1>(GetParam());  // 1: the next frame; 3: 90 ms apart, as a real mouse clicks twice
  SCOPED_TRACE(std::string(sale.what) + ", frames apart: " + std::to_string(gap));
  setMoney(sale.price * 3 / 2);  // money for one and a half: a second charge would fail and say so
  const std::string what = sale.what;
  if (what == "an upgrade") toShop();
  if (what == "a creature") {
    ASSERT_TRUE(press("MenuStartButton"));
    run(0.5);
    ASSERT_TRUE(press("PlayerNextButton"));
    frames(2);
  }
  if (what == "a course") {
    toCourses();
    ASSERT_TRUE(press("CourseNextButton"));
    frames(2);
  }
  ASSERT_TRUE(press(sale.ask));
  run(0.4);
  EXPECT_EQ(money(), sale.price * 3 / 2) << "nothing is taken before YES";
  EXPECT_EQ(doubleClick(sale.yes, gap), 1);
  EXPECT_EQ(money(), sale.price / 2);
  if (what == "an upgrade") {
    EXPECT_FLOAT_EQ(engine.prefs().getFloat(sale.key), sale.once);
  } else {
    EXPECT_EQ(engine.prefs().getInt(sale.key), 1);
  }
  run(0.5);
  if (*sale.refused) { EXPECT_FALSE(active(sale.refused)) << "no \"Not enough money!\" after a purchase that worked"; }
}

INSTANTIATE_TEST_SUITE_P(EveryQuestion, DoubleClickTest, testing::Combine(testing::Range(0, 3), testing::Values(1, 3)));

TEST_F(ConfirmOnceTest, TheQuestionAskedAgainTakesItsYesAgain) {
  setMoney(2000);
  toShop();
  for (int purchase = 1; purchase <= 2; ++purchase) {
    ASSERT_TRUE(press("Canvas/ItemsMenu/ItemStats/DamageRow/BuyButton"));
    run(0.4);
    ASSERT_TRUE(press("BuyConfirmButton")) << purchase;
    EXPECT_EQ(money(), 2000 - 300 * purchase);
    run(0.5);
  }
  // Asked again while the last question still fades out: its YES works again, once.
  ASSERT_TRUE(press("Canvas/ItemsMenu/ItemStats/DamageRow/BuyButton"));
  run(0.4);
  EXPECT_TRUE(click("BuyConfirmButton"));
  frames(3);
  EXPECT_TRUE(click("Canvas/ItemsMenu/ItemStats/DamageRow/BuyButton"));
  EXPECT_TRUE(click("BuyConfirmButton"));
  EXPECT_FALSE(click("BuyConfirmButton"));
  EXPECT_EQ(money(), 2000 - 300 * 4);
}

TEST_F(ConfirmOnceTest, ALockedEntryAsksWithItsPriceAndNoOrEscapeBuysNothing) {
  setMoney(5000);
  ASSERT_TRUE(press("MenuStartButton"));
  run(0.5);
  ASSERT_TRUE(press("PlayerNextButton"));
  frames(2);
  for (const bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "Escape" : "NO");
    ASSERT_TRUE(press("BuyPlayerButton"));
    run(0.4);
    EXPECT_TRUE(active("Canvas/PlayerMenu/BuyPlayerPopup"));
    EXPECT_EQ(labelText("Canvas/PlayerMenu/BuyPlayerPopup/Question"), "Buy Rex for $ 2,000?");
    EXPECT_FALSE(press("PlayerNextButton")) << "the question covers the carousel";
    if (byKey) {
      key(Key::Escape);
    } else {
      ASSERT_TRUE(press("BuyPlayerCloseButton"));
    }
    run(0.4);
    EXPECT_FALSE(active("Canvas/PlayerMenu/BuyPlayerPopup"));
    EXPECT_EQ(money(), 5000);
    EXPECT_EQ(engine.prefs().getInt("Rex"), 0);
    EXPECT_EQ(labelText("Canvas/PlayerMenu/NameLabel"), "Name : Rex");
  }
}

}  // namespace
}  // namespace hf::test
