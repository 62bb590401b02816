// The rewards in the main menu: an unlock video beside the creature carousel unlocks the shown entry
// through "JustUnlocked", and offers no further unlock this visit; the free prize's popup opens by
// itself on the home screen only.
#include <gtest/gtest.h>

#include "menus/menu_carousel.h"
#include "menus/menu_fixture.h"
#include "menus/xp_menu_world_manager.h"
#include "platform/core/wall_clock.h"
#include "rewards/timestamp.h"
#include "rewards/unlock_video.h"
#include "rewards/xp_time_nagging.h"
#include "settings/configuration_director.h"
#include "shop/locked_entries.h"

namespace hf::test {
namespace {

class MenuRewardsTest : public MenuTest {
 protected:
  ManualClock* clock = nullptr;
  RecordingAds* ads = nullptr;
  void SetUp() override {
    MenuTest::SetUp();
    auto c = std::make_unique<ManualClock>();
    clock = c.get();
    engine.setClock(std::move(c));
    ads = engine.system<RecordingAds>();
  }
  bool offered(const std::string& button) {
    const CanvasGroup* g = object(button).getComponent<CanvasGroup>();
    return g && g->alpha > 0.f && g->interactable;
  }
  void showCreatureChoice() {
    load("XPMenu");
    run(0.5);
    ASSERT_TRUE(press("MenuStartButton"));
    run(0.5);
  }
  std::string shownEntry() { return on<MenuScript>("Menu_Manager").currentCar->name(); }
};

TEST_F(MenuRewardsTest, AnUnlockVideoUnlocksTheShownCreatureAndNoOtherThisVisit) {
  showCreatureChoice();
  EXPECT_FALSE(offered("UnlockCreatureVideoButton"));  // the first creature is unlocked
  ASSERT_TRUE(press("PlayerNextButton"));
  frames(2);
  const std::string entry = shownEntry();
  ASSERT_TRUE(offered("UnlockCreatureVideoButton")) << entry;
  EXPECT_EQ(labelText("Canvas/PlayerMenu/UnlockVideoSlot/UnlockCreatureVideoButton/Text"), XPUnlockVideoButton::kOffer);
  EXPECT_FALSE(on<Button>("Canvas/PlayerMenu/PlayerMenuButton").interactable);

  ads->setFill(AdsFill::Skip);  // a skipped video leaves it locked
  ASSERT_TRUE(press("UnlockCreatureVideoButton"));
  frames(2);
  EXPECT_EQ(engine.prefs().getInt(entry), 0);
  EXPECT_TRUE(offered("UnlockCreatureVideoButton"));

  ads->setFill(AdsFill::Fill);
  ASSERT_TRUE(press("UnlockCreatureVideoButton"));
  frames(2);
  EXPECT_EQ(engine.prefs().getInt(entry), 1);
  EXPECT_EQ(engine.prefs().getInt("JustUnlocked"), 1);
  EXPECT_TRUE(on<Button>("Canvas/PlayerMenu/PlayerMenuButton").interactable);
  EXPECT_FALSE(offered("UnlockCreatureVideoButton"));
  EXPECT_EQ(ConfigurationDirector::Player::Money(), 0);  // an unlock pays no coins
  ASSERT_TRUE(press("PlayerNextButton"));
  frames(2);
  ASSERT_NE(shownEntry(), entry);
  EXPECT_FALSE(offered("UnlockCreatureVideoButton")) << "one unlock video a visit";
  EXPECT_FALSE(press("UnlockCreatureVideoButton"));
}

TEST_F(MenuRewardsTest, TheDuePrizeOpensByItselfOnTheHomeScreenOnly) {
  // Due while the player is choosing a creature: the popup waits for the home screen.
  const UtcTicks now = utcTicksOf(clock->now());
  engine.prefs().setString(XPTimeNagging::PLAYER_FIRST_LOADED_APP, formatTimestamp(now));
  engine.prefs().setString(XPTimeNagging::PLAYER_LAST_OFFERED_PRIZE, formatTimestamp(now - 890 * kTicksPerSecond));
  showCreatureChoice();
  clock->advance(20);
  run(1.5);
  EXPECT_EQ(engine.find("Canvas/PrizePopup"), nullptr);
  ASSERT_TRUE(press("BackFromChoosePlayerButton"));
  run(1.5);
  ASSERT_EQ(on<XPMenuWorldManager>("XPMenuWorldManager").currentMenu, Menus::HOME);
  ASSERT_NE(engine.find("Canvas/PrizePopup"), nullptr);
  EXPECT_EQ(labelText("Canvas/PrizePopup/Box/Amount"), "100");
  ASSERT_TRUE(press("PrizeCollectButton"));
  EXPECT_EQ(ConfigurationDirector::Player::Money(), 100);
  EXPECT_EQ(engine.find("Canvas/PrizePopup"), nullptr);
}

}  // namespace
}  // namespace hf::test
