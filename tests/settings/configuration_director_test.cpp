// The cached configuration store: first reads write back, the cache wins over later outside writes,
// booleans share the integer slot, and stored values of the wrong kind never cost the player money.
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/log.h"
#include "platform/prefs/memory_pref_store.h"
#include "settings/configuration_director.h"
#include "settings/stored_values.h"
#include "settings/wallet.h"

namespace hf::test {
namespace {

using CD = ConfigurationDirector;

// Each test gets its own empty in-memory store and log, but the director it exercises is all
// static state, so SetUp hands it the addresses of both and TearDown clears it. A test that writes
// through `store` goes behind the director's caches, while one that calls the director goes
// through them; most cases here compare the two views.
class ConfigurationDirectorTest : public testing::Test {
 protected:
  void SetUp() override { CD::bind(&store, &log); }
  // The store and log are destroyed with the fixture right after this, and statics outlive it, so
  // they are reset while both still exist.
  void TearDown() override { CD::resetStatics(); }
  MemoryPrefStore store;
  Log log;
};

TEST_F(ConfigurationDirectorTest, FirstReadOfMoneyOnAFreshInstallLeavesTheKeyInTheStore) {
  EXPECT_FALSE(store.hasKey("Player.Money"));
  EXPECT_EQ(CD::Player::Money(), 0);
  ASSERT_TRUE(store.hasKey("Player.Money"));
  EXPECT_EQ(store.typeOf("Player.Money"), PrefType::Int);
  // The fallback of -1 tells a stored 0 from a key that holds nothing.
  EXPECT_EQ(store.getInt("Player.Money", -1), 0);
}

TEST_F(ConfigurationDirectorTest, FirstReadWritesBackEachTypedDefault) {
  EXPECT_EQ(CD::NetworkSettings::GameName(), "My Game");
  EXPECT_EQ(store.getString("Network.GameName"), "My Game");
  EXPECT_FLOAT_EQ(CD::Audio::SFXVolume(), 0.5f);
  EXPECT_FLOAT_EQ(store.getFloat("Audio.SFXVolume"), 0.5f);
  EXPECT_FLOAT_EQ(CD::Player::Hue(), 62.f);
  EXPECT_EQ(CD::NetworkSettings::Port(), 12345);
  EXPECT_TRUE(store.hasKey("Network.Port"));
  EXPECT_FALSE(CD::Unlocks::Enabled());
  // A false default is written as integer 0; the -1 fallback would show up if nothing had been
  // written.
  EXPECT_EQ(store.getInt("Unlocks.Enabled", -1), 0);
}

TEST_F(ConfigurationDirectorTest, AStoredValueIsReadOnceAndLaterOutsideWritesAreNotSeen) {
  store.setInt("Player.Money", 250);
  EXPECT_EQ(CD::Player::Money(), 250);
  store.setInt("Player.Money", 999);  // another path writes the store
  EXPECT_EQ(CD::Player::Money(), 250);
  EXPECT_EQ(CD::GetInt("Player.Money", 7), 250);  // a new default changes nothing either
}

// The first default becomes the value itself, written and cached, so callers that disagree on a
// default get whichever was asked for first.
TEST_F(ConfigurationDirectorTest, ASecondReadWithAnotherDefaultReturnsTheFirst) {
  EXPECT_EQ(CD::GetString("Player.Nick", "Rex"), "Rex");
  EXPECT_EQ(CD::GetString("Player.Nick", "Spike"), "Rex");
  EXPECT_FLOAT_EQ(CD::GetFloat("Camera.Zoom", 2.f), 2.f);
  EXPECT_FLOAT_EQ(CD::GetFloat("Camera.Zoom", 3.f), 2.f);
}

TEST_F(ConfigurationDirectorTest, BooleansAreIntegersAndShareTheirCacheEntry) {
  struct Case {
    int stored;
    bool read;
  } cases[] = {{0, false}, {1, true}, {2, true}, {-1, true}};
  // Zero alone reads as false; 2 and -1 count as true.
  for (const Case& c : cases) {
    const std::string key = "Flag." + std::to_string(c.stored);
    store.setInt(key, c.stored);
    EXPECT_EQ(CD::GetBool(key, false), c.read) << c.stored;
    // Reading as a boolean must not squash the entry to 0 or 1: after a stored 2 reads as true,
    // the integer read still gives 2.
    EXPECT_EQ(CD::GetInt(key, 0), c.stored);  // the same entry, not a second read
  }
  CD::Player::setHasSeenTutorial(true);
  EXPECT_EQ(store.getInt("Player.HasSeenTutorial"), 1);
  EXPECT_EQ(CD::cachedIntProps().at("Player.HasSeenTutorial"), 1);
  CD::SetBool("Player.HasSeenTutorial", false);
  EXPECT_EQ(store.getInt("Player.HasSeenTutorial", -1), 0);
}

TEST_F(ConfigurationDirectorTest, ConstantsNeverTouchTheStore) {
  EXPECT_FLOAT_EQ(CD::Player::DefaultHue(), 62.f);
  EXPECT_FLOAT_EQ(CD::Audio::DefaultSFXVolume(), 0.5f);
  EXPECT_FLOAT_EQ(CD::Audio::DefaultMusicVolume(), 0.4f);
  EXPECT_EQ(CD::NetworkSettings::DefaultPort(), 12345);
  EXPECT_TRUE(store.keys().empty());
  EXPECT_TRUE(CD::cachedIntProps().empty());
  EXPECT_TRUE(CD::cachedFloatProps().empty());
}

TEST_F(ConfigurationDirectorTest, AWriteIsReadBackAtOnceBeforeAnySave) {
  // Saving first means the dirty flag checked at the end can only come from the calls below.
  store.save();
  CD::Player::setMoney(CD::Player::Money() + 120);
  EXPECT_EQ(CD::Player::Money(), 120);
  EXPECT_EQ(store.getInt("Player.Money"), 120);
  EXPECT_TRUE(store.dirty());  // nothing asked the store to save
}

TEST_F(ConfigurationDirectorTest, AnotherStoreStartsFromEmptyCaches) {
  store.setInt("Player.Money", 40);
  EXPECT_EQ(CD::Player::Money(), 40);
  MemoryPrefStore other;
  other.setInt("Player.Money", 7);
  // Binding has to drop the cached 40, or the next read would return it instead of the 7 held by
  // the new store.
  CD::bind(&other, &log);
  EXPECT_EQ(CD::Player::Money(), 7);
  // `other` dies at the end of this body, before TearDown runs, so the director is pointed back at
  // the fixture's store first.
  CD::bind(&store, &log);
}

// What each kind of bad stored wallet value becomes: read where it can be, kept aside where not.
TEST_F(ConfigurationDirectorTest, BadStoredMoneyNeverCrashesOrLosesMoney) {
  // Numbers are recovered whatever type they were stored as: 12.6 rounds to 13, and values beyond
  // the int range stop at its ends. Only what has no numeric reading becomes 0, with its text
  // kept.
  struct Case {
    const char* what;
    void (*put)(MemoryPrefStore&);
    int money;
    const char* keptAside;  // the text kept under "Player.Money.unreadable", or null
  } cases[] = {
      {"text of a number", [](MemoryPrefStore& s) { s.setString("Player.Money", " 500 "); }, 500, nullptr},
      {"a float", [](MemoryPrefStore& s) { s.setFloat("Player.Money", 12.6f); }, 13, nullptr},
      {"an absurd float", [](MemoryPrefStore& s) { s.setFloat("Player.Money", 1e20f); }, std::numeric_limits<int>::max(), nullptr},
      {"an absurd text", [](MemoryPrefStore& s) { s.setString("Player.Money", "-1e30"); }, std::numeric_limits<int>::min(), nullptr},
      {"words", [](MemoryPrefStore& s) { s.setString("Player.Money", "lots"); }, 0, "lots"},
      {"not a number", [](MemoryPrefStore& s) { s.setFloat("Player.Money", std::numeric_limits<float>::quiet_NaN()); }, 0, "nan"},
      {"missing", [](MemoryPrefStore&) {}, 0, nullptr},
  };
  for (const Case& c : cases) {
    CD::resetStatics();
    // Also removes the kept-aside key of the row before, which would otherwise fail the rows that
    // expect none.
    store.deleteAll();
    log.clear();
    CD::bind(&store, &log);
    // The bad value goes in after binding and before the first read, since a cached amount would
    // hide it.
    c.put(store);
    EXPECT_EQ(CD::Player::Money(), c.money) << c.what;
    EXPECT_EQ(store.typeOf("Player.Money"), PrefType::Int) << c.what;  // repaired in the store
    EXPECT_EQ(store.getInt("Player.Money"), c.money) << c.what;
    EXPECT_EQ(store.hasKey("Player.Money.unreadable"), c.keptAside != nullptr) << c.what;
    if (c.keptAside) {
      EXPECT_EQ(store.getString("Player.Money.unreadable"), c.keptAside) << c.what;
    }
  }
}

TEST_F(ConfigurationDirectorTest, UnreadableMoneyIsReportedOnce) {
  store.setString("Player.Money", "lots");
  CD::Player::Money();
  // The second read is answered without another look at the bad text, so it adds no warning.
  CD::Player::Money();
  int warnings = 0;
  for (const auto& line : log.lines())
    if (line.find("Player.Money.unreadable") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(store.getString("Player.Money.unreadable"), "lots");
}

TEST(StoredValues, CreditsStopAtTheLargestAmountInsteadOfWrapping) {
  constexpr int kMax = std::numeric_limits<int>::max();
  EXPECT_EQ(addClamped(kMax - 5, 100), kMax);
  EXPECT_EQ(addClamped(10, 15), 25);
  EXPECT_EQ(addClamped(-10, 4), -6);
  // The product would be 3000000000, past the int limit of 2147483647.
  EXPECT_EQ(mulClamped(1500000000, 2), kMax);
  EXPECT_EQ(mulClamped(40, 2), 80);
}

TEST_F(ConfigurationDirectorTest, TheWalletCreditsAndPaysInsideItsRangeAndNeverPaysAPriceBelowZero) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max(), kMin = std::numeric_limits<std::int32_t>::min();
  struct Credit {
    std::int32_t money;
    // Wider than the balance, so an amount such as 2^40 arrives whole and is clamped rather than
    // cut down to 32 bits.
    std::int64_t amount;
    std::int32_t after;
  };
  // A negative credit changes nothing: 1000 credited with -100000 stays 1000, and the lowest
  // balance is not pushed below its range.
  for (const Credit c : {Credit{kMax - 5, 100, kMax}, Credit{10, 15, 25}, Credit{kMin, 1, kMin + 1},
                         Credit{1000, -100000, 1000}, Credit{kMin, -1, kMin}, Credit{0, std::int64_t{1} << 40, kMax}}) {
    // Set through the director, because a direct store write would be missed once the amount is
    // cached.
    CD::Player::setMoney(c.money);
    EXPECT_EQ(Wallet::credit(c.amount), c.after) << c.money << " + " << c.amount;
    EXPECT_EQ(store.getInt("Player.Money"), c.after);
  }
  struct Payment {
    std::int32_t money;
    std::int64_t price;
    bool paid;
    std::int32_t after;
  };
  // The exact price is payable, 300 for 300 leaving 0, while 299 is refused and untouched.
  // Negative prices are refused too, so a payment can't add money.
  for (const Payment p : {Payment{300, 300, true, 0}, Payment{299, 300, false, 299}, Payment{1000, -100000, false, 1000},
                          Payment{kMax, kMin, false, kMax}, Payment{kMin, 1, false, kMin}, Payment{kMax, kMax, true, 0},
                          Payment{kMax, std::int64_t{1} << 40, false, kMax}}) {
    CD::Player::setMoney(p.money);
    // Asked before paying, as `pay` changes the balance: after 300 is paid from 300, the same
    // question would be answered no.
    EXPECT_EQ(Wallet::canPay(p.price), p.paid) << p.money << " - " << p.price;
    EXPECT_EQ(Wallet::pay(p.price), p.paid) << p.money << " - " << p.price;
    EXPECT_EQ(CD::Player::Money(), p.after);
  }
}

}  // namespace
}  // namespace hf::test
