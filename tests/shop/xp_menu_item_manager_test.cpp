// The shop screen: the selected item and its highlight, the values it shows, buying each kind of
// upgrade with the wallet (exactly enough, one short), the popups, the limits that take the buy
// buttons away, and the level reading what was bought.
#include <gtest/gtest.h>

#include <limits>

#include "combat/flame.h"
#include "menus/menu_fixture.h"
#include "menus/xp_menu_world_manager.h"
#include "settings/configuration_director.h"
#include "shop/xp_item.h"
#include "shop/xp_load_data.h"
#include "shop/xp_menu_item_manager.h"

namespace hf::test {
namespace {

// Builds a small shop by hand and leaves it running on the items page with the poison chosen. The
// tests call the shop's methods directly, step frames so that fades, highlights and buttons catch
// up, then read the widgets, the wallet and the saved preferences.
class ShopTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    nav = engine.createObject("XPMenuWorldManager").addComponent<XPMenuWorldManager>();
    // The highlight depends on this page being current, so it is set before the shop's first
    // frame.
    nav->currentMenu = Menus::ITEMS;
    root = &engine.createObject("Shop");
    root->setActive(false);  // everything is set up before it wakes, as a scene file does
    poison = &item("Item_Poison", "Poison");
    companion = &item("Item_Companion", "Companion");
    spare = &item("Item_Spare", "Spare");  // not one of the game's items: locked by default
    shop = root->addComponent<XPMenuItemManager>();
    shop->nameLabel = label("Name");
    shop->infoText = label("Info");
    shop->popUpCost = label("PopUpCost");
    shop->cooldownText = label("Cooldown");
    shop->durationText = label("Duration");
    shop->amountLeftSlider = slider("Charges");
    shop->damageSlider = slider("Damage");
    shop->damageSliderMax = slider("DamageMax");
    shop->itemStatsDisplay = group("Stats");
    shop->buyPopupDisplay = group("BuyPopup");
    shop->noCashPopupDisplay = group("NoCashPopup");
    // Both popups start inactive, so a later activeSelf() of true means that the shop opened one.
    shop->buyPopupDisplay->object().setActive(false);
    shop->noCashPopupDisplay->object().setActive(false);
    shop->ammoButton = button("AmmoRow");
    shop->cooldownButton = button("CooldownRow");
    shop->durationButton = button("DurationRow");
    shop->damageButton = button("DamageRow");
    // Chosen before the shop wakes, so the poison is the first selection without a click.
    shop->currentPressedButton = poison;
    root->setActive(true);
    // Just one frame: the first test still expects the stats group to be below half alpha
    // afterwards.
    frames(1);
  }
  // Gives the object an inactive child that its FireFXController switches. The child must be
  // called "Glow", because glowing() finds it by that name. Returning the same object lets the
  // callers add their own component in one expression.
  SceneObject& withEffect(SceneObject& o) {
    SceneObject& glow = engine.createObject("Glow", &o);
    glow.setActive(false);
    o.addComponent<FireFXController>()->particle = &glow;
    return o;
  }
  // The two names serve different lookups: the object name, such as "Item_Poison", is what
  // ItemButtonPressedNamed takes, while the item name "Poison" is part of preference keys such as
  // item_Poison_cooldown.
  XPItem& item(const char* object, const char* name) {
    SceneObject& o = withEffect(engine.createObject(object, root));
    o.setTag("MenuItemButton");
    o.addComponent<Button>();
    auto* i = o.addComponent<XPItem>();
    i->name = name;
    return *i;
  }
  Label* label(const char* name) { return withEffect(engine.createObject(name, root)).addComponent<Label>(); }
  Slider* slider(const char* name) { return withEffect(engine.createObject(name, root)).addComponent<Slider>(); }
  CanvasGroup* group(const char* name) { return engine.createObject(name, root).addComponent<CanvasGroup>(); }
  // The Button sits on a child of the row, so the activeSelf() checks on a buy button concern that
  // child and not the whole row.
  Button* button(const char* row) {
    SceneObject& r = engine.createObject(row, root);
    return engine.createObject("BuyButton", &r).addComponent<Button>();
  }
  // Reads the glow's own flag, whatever its parents' state. The child is used without a null
  // check, so pass only objects that went through withEffect(); the popups and buy buttons did
  // not.
  bool glowing(const XPItem& i) { return i.object().findChild("Glow")->activeSelf(); }
  bool glowing(const Component& c) { return c.object().findChild("Glow")->activeSelf(); }
  // Opens the popup of that kind and confirms it, as the buttons do.
  void buy(const char* kind) {
    // The order matters: this call records the kind in currentItemBeingBought, and the
    // confirmation takes no argument. No frame is stepped here, so callers can look at the state
    // before any fade has moved.
    shop->BuyItemPressed(kind);
    shop->DoBuyFinalPressed();
  }

  XPMenuWorldManager* nav = nullptr;
  SceneObject* root = nullptr;
  XPMenuItemManager* shop = nullptr;
  XPItem *poison = nullptr, *companion = nullptr, *spare = nullptr;
};

TEST_F(ShopTest, TheSelectedItemShowsItsValuesAndOnlyUnlockedItemsCanBeChosen) {
  EXPECT_EQ(shop->buttons.size(), 3u);
  EXPECT_LT(shop->itemStatsDisplay->alpha, 0.5f);  // hidden until the first selection fades it in
  // At 30 frames a second this steps 11 whole frames, about 0.367 s, which is enough for a fade to
  // finish.
  run(0.35);
  EXPECT_FLOAT_EQ(shop->itemStatsDisplay->alpha, 1.f);  // faded in with the first selection
  EXPECT_TRUE(glowing(*poison));
  EXPECT_EQ(shop->nameLabel->text, "Poison");
  EXPECT_EQ(shop->infoText->text, poison->infoText);
  EXPECT_EQ(shop->cooldownText->text, "12\n secs");
  EXPECT_EQ(shop->durationText->text, "4\n secs");
  run(3.0);
  EXPECT_NEAR(shop->damageSlider->value(), 0.05f, 0.001f);  // eased all the way
  // The upper slider shows where damage can get to: 0.05 now, plus four steps of 0.025, is 0.15.
  EXPECT_FLOAT_EQ(shop->damageSliderMax->value(), 0.15f);
  EXPECT_FLOAT_EQ(shop->damageSlider->maxValue, 0.15f);  // scaled to the highest damage on sale
  EXPECT_TRUE(poison->getComponent<Button>()->interactable);
  EXPECT_TRUE(companion->getComponent<Button>()->interactable);
  EXPECT_FALSE(spare->getComponent<Button>()->interactable);
  EXPECT_FALSE(click("Item_Spare"));

  shop->ItemButtonPressedNamed("Item_Companion");
  // The highlight and the labels are checked after a frame, once the shop has taken in the new
  // selection.
  frames(1);
  EXPECT_FALSE(glowing(*poison));
  EXPECT_TRUE(glowing(*companion));
  EXPECT_EQ(shop->nameLabel->text, "Companion");
  EXPECT_EQ(shop->durationText->text, "20\n secs");
}

TEST_F(ShopTest, LeavingTheItemsPageSwitchesTheHighlightOffUntilTheNextClick) {
  nav->currentMenu = Menus::WORLD;
  frames(1);
  EXPECT_FALSE(glowing(*poison));
  // Coming back to the page does not light the item again, although it is still the selected one;
  // only the press below does.
  nav->currentMenu = Menus::ITEMS;
  frames(1);
  EXPECT_FALSE(glowing(*poison));
  shop->ItemButtonPressedNamed("Item_Poison");
  frames(1);
  EXPECT_TRUE(glowing(*poison));
}

TEST_F(ShopTest, EachKindOfUpgradeIsBoughtForTheItemsCostAndSavedAtOnce) {
  struct Case {
    const char* kind;
    std::string key;
    float after;
    const Component* sparkles;
  };
  // Upgrades go in different directions: the poison's cooldown falls from 12 to 10, while its
  // duration rises from 4 to 5 and its damage from 0.05 to 0.075. Each row also names the widget
  // that sparkles for that kind.
  const Case cases[] = {
      {"cooldown", "item_Poison_cooldown", 10.f, shop->cooldownText.get()},
      {"duration", "item_Poison_duration", 5.f, shop->durationText.get()},
      {"damage", "item_Poison_damage", 0.075f, shop->damageSlider.get()},
      {"ammo", "item_Poison_startingAmount", 4.f, shop->amountLeftSlider.get()},
  };
  // Enough for all four purchases at 300 each: the balance goes 1000, 700, 400, 100.
  ConfigurationDirector::Player::setMoney(1300);
  int money = 1300;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    shop->BuyItemPressed(c.kind);
    EXPECT_TRUE(shop->buyPopupDisplay->object().activeSelf());
    EXPECT_EQ(shop->popUpCost->text, "cost : 300");
    EXPECT_EQ(shop->currentItemBeingBought, c.kind);
    run(0.35);
    EXPECT_FLOAT_EQ(shop->buyPopupDisplay->alpha, 1.f);
    shop->DoBuyFinalPressed();
    money -= 300;
    EXPECT_EQ(ConfigurationDirector::Player::Money(), money);
    EXPECT_EQ(engine.prefs().getInt("Player.Money"), money);
    // Charges are stored as an integer and the other three as floats, so the end of the key picks
    // the getter.
    const float stored = c.key.ends_with("Amount") ? static_cast<float>(engine.prefs().getInt(c.key)) : engine.prefs().getFloat(c.key);
    EXPECT_FLOAT_EQ(stored, c.after);
    EXPECT_FALSE(engine.prefs().dirty()) << "saved at once";
    EXPECT_TRUE(glowing(*c.sparkles));
    run(0.35);
    EXPECT_FALSE(shop->buyPopupDisplay->object().activeSelf());  // faded out and put away
    EXPECT_FALSE(shop->noCashPopupDisplay->object().activeSelf());
    // Together with the 0.35 s above this passes the sparkle's 3 s, so no glow is left over for
    // the next case.
    run(3.0);
    EXPECT_FALSE(glowing(*c.sparkles));  // the sparkle lasts 3 s
  }
  EXPECT_EQ(engine.prefs().getFloat("item_Companion_cooldown"), 40.f);  // the other item is untouched
}

TEST_F(ShopTest, ExactlyThePriceBuysAndOneShortBuysNothingAndSaysSo) {
  struct Case {
    int money;
    bool bought;
  };
  for (const Case c : {Case{300, true}, Case{299, false}, Case{0, false}}) {
    SCOPED_TRACE(c.money);
    ConfigurationDirector::Player::setMoney(c.money);
    // Read again for each case, because the first one really buys and leaves the damage at 0.075.
    const float before = poison->damage;
    buy("damage");
    EXPECT_EQ(ConfigurationDirector::Player::Money(), c.bought ? 0 : c.money);
    EXPECT_FLOAT_EQ(poison->damage, c.bought ? before + 0.025f : before);
    EXPECT_EQ(shop->noCashPopupDisplay->object().activeSelf(), !c.bought);
    if (!c.bought) {
      // No frame has run since the purchase was refused, so the popup is already active but still
      // fully transparent.
      EXPECT_FLOAT_EQ(shop->noCashPopupDisplay->alpha, 0.f);
      run(0.35);
      EXPECT_FLOAT_EQ(shop->noCashPopupDisplay->alpha, 1.f);  // faded in
      // Closing only starts the fade out; the object goes inactive once that has finished, hence
      // the run before the check.
      shop->ClosePopups();
      run(0.35);
      EXPECT_FALSE(shop->noCashPopupDisplay->object().activeSelf());
    }
    run(0.35);
  }
}

TEST_F(ShopTest, APriceBelowZeroIsNeverPaidAndNoPriceOverflowsTheWallet) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max(), kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::int32_t money, price;
    bool bought;
    std::int32_t after;
  };
  // The refused rows hold a negative price or a negative wallet. Taking -1 from kMax or 1 from
  // kMin would leave the 32-bit range, and a price of 0 is still refused at -5. The accepted rows
  // are the edges: kMax - kMax is 0, and a free item leaves kMax as it was.
  for (const Case c : {Case{1000, -100000, false, 1000}, Case{kMax, -1, false, kMax}, Case{kMax, kMin, false, kMax},
                       Case{kMin, 1, false, kMin}, Case{kMin, 0, false, kMin}, Case{-5, 0, false, -5},
                       Case{kMax, kMax, true, 0}, Case{kMax, 0, true, kMax}, Case{kMax, 1, true, kMax - 1}}) {
    SCOPED_TRACE(std::to_string(c.money) + " " + std::to_string(c.price));
    ConfigurationDirector::Player::setMoney(c.money);
    poison->cost = c.price;
    const float before = poison->damage;
    buy("damage");
    EXPECT_EQ(ConfigurationDirector::Player::Money(), c.after);
    EXPECT_FLOAT_EQ(poison->damage, c.bought ? before + 0.025f : before);
    EXPECT_EQ(shop->noCashPopupDisplay->object().activeSelf(), !c.bought);
    run(0.35);
    shop->ClosePopups();
    run(0.35);
    // Puts the damage back so that every case starts from the same value and the limit of 0.15
    // plays no part.
    poison->damage = before;
  }
}

TEST_F(ShopTest, AKindAtItsLimitLosesItsBuyButtonAndCannotBeBoughtPastIt) {
  // Far more than this test spends, so a purchase that does not happen is due to the limit and not
  // to the price.
  ConfigurationDirector::Player::setMoney(100000);
  // Cooldown 2, a step of 1 and a limit of 1: one purchase brings it there.
  poison->cooldown = 2.f;
  // For the cooldown the maximum is a floor: cooldownBuyAdd is subtracted, so 2 - 1 lands exactly
  // on it.
  poison->maxCooldown = 1.f;
  poison->cooldownBuyAdd = 1.f;
  frames(1);
  EXPECT_TRUE(shop->cooldownButton->object().activeSelf());
  buy("cooldown");
  EXPECT_FLOAT_EQ(poison->cooldown, 1.f);
  frames(1);
  EXPECT_FALSE(shop->cooldownButton->object().activeSelf());
  const int money = ConfigurationDirector::Player::Money();
  shop->DoBuyFinalPressed();  // the popup confirmed again while it fades
  EXPECT_EQ(ConfigurationDirector::Player::Money(), money);
  EXPECT_FLOAT_EQ(poison->cooldown, 1.f);
  // Being at the limit is not a lack of money, so the refusal does not open this popup.
  EXPECT_FALSE(shop->noCashPopupDisplay->object().activeSelf());

  // Charges 5 of 6: the last one, the slider drops to 0 and eases back up to 6.
  poison->startingAmount = 5;
  buy("ammo");
  EXPECT_EQ(poison->startingAmount, 6);
  // Checked before any frame is stepped, because the easing would already have moved the slider.
  EXPECT_FLOAT_EQ(shop->amountLeftSlider->value(), 0.f);
  frames(1);
  EXPECT_FALSE(shop->ammoButton->object().activeSelf());
  run(3.0);
  EXPECT_NEAR(shop->amountLeftSlider->value(), 6.f, 0.05f);

  // Damage adds up in float steps: four of them reach the limit, and then the button goes.
  int bought = 0;
  // The count of 10 ends the loop if the button never goes away, so a failure shows up below
  // instead of hanging the run.
  while (shop->damageButton->object().activeSelf() && bought < 10) {
    buy("damage");
    frames(1);
    ++bought;
  }
  // From 0.05 the steps give 0.075, 0.1, 0.125 and 0.15. The float sum may miss 0.15 by a tiny
  // amount, and the limit must still count as reached without a fifth purchase.
  EXPECT_EQ(bought, 4);
  EXPECT_NEAR(poison->damage, 0.15f, 1e-5f);

  // The companion has no damage to upgrade; the poison's cooldown is done. Each item shows its own.
  shop->ItemButtonPressedNamed("Item_Companion");
  frames(1);
  EXPECT_FALSE(shop->damageButton->object().activeSelf());
  EXPECT_TRUE(shop->cooldownButton->object().activeSelf());
  EXPECT_TRUE(shop->durationButton->object().activeSelf());
}

TEST_F(ShopTest, ALevelUsesTheUpgradeBoughtInTheShop) {
  // Exactly one purchase's worth, so only the damage differs when the level loads.
  ConfigurationDirector::Player::setMoney(300);
  buy("damage");
  load("BuildLevel1");
  const XPLoadData* poisonData = nullptr;
  for (XPLoadData* d : engine.findObjectsOfType<XPLoadData>(true))
    if (d->loadName == "Poison") poisonData = d;
  ASSERT_NE(poisonData, nullptr);
  // 0.05 plus one step of 0.025; the cooldown was not bought and keeps its 12.
  EXPECT_FLOAT_EQ(poisonData->damage, 0.075f);
  EXPECT_FLOAT_EQ(poisonData->cooldown, 12.f);
}

}  // namespace
}  // namespace hf::test
