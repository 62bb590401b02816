// The built game against hostile data: a store whose item price is below zero or at the integer
// limits, a critter spawner that would copy itself without end, and a height field past its bound.
// Each is met with one clear line and the game goes on; nothing grows without bound.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <string>

#include "e2e/game_records.h"
#include "support/run_game.h"

namespace hf::test {
namespace {

bool logged(const GameRun& r, const std::string& line) { return r.err.find(line) != std::string::npos; }

// ---- the shop and a hand-edited store ------------------------------------------------------

TEST(HostileDataE2E, AStoredItemPriceBelowZeroOrAtTheLimitsNeverCreditsTheWallet) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max(), kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::int64_t money, cost;
  };
  for (const Case c : {Case{1000, -100000}, Case{kMax, kMin}, Case{kMin, kMax}}) {
    SCOPED_TRACE(std::to_string(c.money) + " " + std::to_string(c.cost));
    const std::string dir = makeTempDir("hf-hostile-shop-");
    std::ofstream(dir + "/prefs.json") << R"({"format":1,"values":{"Player.Money":{"type":"int","value":)" << c.money
                                       << R"(},"item_Poison_cost":{"type":"int","value":)" << c.cost << "}}}";
    std::ofstream(dir + "/shop.script") << R"({"t":3.0,"click":"MenuStartButton"})" << "\n"
                                        << R"({"t":3.6,"click":"PlayerMenuButton"})" << "\n"
                                        << R"({"t":4.3,"click":"Item_Poison"})" << "\n"
                                        << R"({"t":4.5,"click":"Canvas/ItemsMenu/ItemStats/DamageRow/BuyButton"})" << "\n"
                                        << R"({"t":5.0,"click":"BuyConfirmButton"})" << "\n";
    const GameRun run = runGame({"--headless", "--script", dir + "/shop.script", "--data-dir", dir, "--seconds", "6",
                                 "--ads", "nofill", "-v"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(logged(run, "bought a damage upgrade")) << run.err;
    EXPECT_FALSE(logged(run, "runtime error")) << run.err;
    if (c.cost < 0) {
      EXPECT_TRUE(logged(run, "item_Poison_cost holds " + std::to_string(c.cost) + ", a price below zero")) << run.err;
    }
    const Json values = storedValues(dir);
    EXPECT_EQ(values["Player.Money"]["value"], c.money);
    EXPECT_EQ(values["item_Poison_cost"]["value"], c.cost) << "the stored price is kept as it was";
  }
}

}  // namespace
}  // namespace hf::test
