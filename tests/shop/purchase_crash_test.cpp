// A purchase in the menu survives the game being killed right after it: the money taken and what it
// bought are on disk together, and a locked entry once bought is never sold again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "app/engine_setup.h"
#include "app/game_types.h"
#include "app/statics.h"
#include "platform/core/engine.h"
#include "platform/prefs/file_pref_store.h"
#include "platform/ui/ui_system.h"
#include "settings/configuration_director.h"
#include "menus/menu_carousel.h"
#include "shop/entry_purchase.h"
#include "support/source_tree.h"
#include "support/run_game.h"

namespace hf::test {
namespace {

// The main menu over the store file at `path`, as a run of the game has it.
struct MenuRun {
  explicit MenuRun(const std::string& path) {
    resetGameStatics();
    engine.log().setKeepLines(false);
    engine.setPrefs(std::make_unique<FilePrefStore>(path, engine.log()));
    registerAllTypes();
    bindGameServices(engine);
    std::string error;
    ok = engine.scenes().open(dataDir(), error) && engine.scenes().loadNow("XPMenu", &error);
    for (int i = 0; ok && i < 5; ++i) engine.step(1.0 / 30);
  }
  // Opens the creatures and steps to the one at `index`.
  void showCreature(int index) {
    clickByName(engine, "MenuStartButton");
    for (int i = 0; i < index; ++i) {
      clickByName(engine, "PlayerNextButton");
      engine.step(1.0 / 30);
    }
    for (int i = 0; i < 5; ++i) engine.step(1.0 / 30);
  }
  XPBuyEntry& creatureShop() { return *engine.find("Menu_ManagerShop")->getComponent<XPBuyEntry>(); }
  Engine engine;
  bool ok = false;
};

// Runs `buy` in a child process over the store at `path`; the child tells the parent once the
// purchase has returned and is then killed on the spot, before anything else can save.
void buyThenKill(const std::string& path, const std::function<void(MenuRun&)>& buy) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::close(fds[0]);
    MenuRun run(path);
    if (!run.ok) ::_exit(2);
    buy(run);
    const char done = '!';
    if (::write(fds[1], &done, 1) != 1) ::_exit(4);
    for (;;) ::pause();  // held here until the kill: no autosave, no quit
  }
  ::close(fds[1]);
  char done = 0;
  const bool heard = ::read(fds[0], &done, 1) == 1;
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::close(fds[0]);
  ASSERT_TRUE(heard) << "the buying process stopped by itself, status " << status;
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
}

class PurchaseCrashTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = makeTempDir("hf-purchase-");
    ASSERT_FALSE(dir.empty());
    path = dir + "/prefs.json";
    Log log;
    FilePrefStore seed(path, log);
    seed.setInt("Player.Money", 5000);
    ASSERT_TRUE(seed.save());
  }
  std::string dir, path;
};

TEST_F(PurchaseCrashTest, ALockedCreatureBoughtJustBeforeAKillIsStillBoughtAndPaidForOnce) {
  buyThenKill(path, [](MenuRun& run) {
    run.showCreature(1);  // Rex, 2,000
    run.creatureShop().Buy();
  });
  if (HasFatalFailure()) return;
  {
    Log log;
    FilePrefStore after(path, log);
    EXPECT_FALSE(after.loadReport().foundDamage);
    EXPECT_EQ(after.getInt("Player.Money"), 3000);
    EXPECT_EQ(after.getInt("Rex"), 1);
  }
  // The next run starts on Rex again (the carousel keeps its place), offers it for nothing more, and
  // a second try takes nothing.
  MenuRun again(path);
  ASSERT_TRUE(again.ok);
  again.showCreature(0);
  ASSERT_EQ(again.engine.find("Menu_Manager")->getComponent<MenuScript>()->currentCar->name(), "Rex");
  EXPECT_EQ(again.creatureShop().entryForSale(), nullptr);
  EXPECT_FALSE(again.engine.find("Canvas/PlayerMenu/BuyPlayerButton"));
  again.creatureShop().Buy();
  EXPECT_EQ(ConfigurationDirector::Player::Money(), 3000);
  EXPECT_TRUE(clickByName(again.engine, "PlayerMenuButton"));  // and it can be chosen
}

TEST_F(PurchaseCrashTest, AnUpgradeBoughtJustBeforeAKillIsOnDiskWithItsPrice) {
  buyThenKill(path, [](MenuRun& run) {
    clickByName(run.engine, "MenuStartButton");
    run.engine.step(1.0 / 30);
    clickByName(run.engine, "PlayerMenuButton");
    for (int i = 0; i < 5; ++i) run.engine.step(1.0 / 30);
    clickByName(run.engine, "Item_Poison");
    clickByName(run.engine, "Canvas/ItemsMenu/ItemStats/DurationRow/BuyButton");
    clickByName(run.engine, "BuyConfirmButton");
  });
  if (HasFatalFailure()) return;
  Log log;
  FilePrefStore after(path, log);
  EXPECT_FALSE(after.loadReport().foundDamage);
  EXPECT_EQ(after.getInt("Player.Money"), 4700);
  EXPECT_FLOAT_EQ(after.getFloat("item_Poison_duration"), 5.f);
}

}  // namespace
}  // namespace hf::test
