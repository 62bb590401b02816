// What every preference store must do, run against the memory store and the file store alike.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/prefs/file_pref_store.h"
#include "platform/prefs/memory_pref_store.h"
#include "scratch_dir.h"

namespace hf {
namespace {

// Runs each TEST_P below twice, once per StoreKind, through a PrefStore pointer, so both stores
// have to agree on types, fallbacks, key order, the dirty flag and JSON. The fixture builds an
// empty store for every test, so none sees the keys of another. Damaged files and backups play no
// part here.
enum class StoreKind { Memory, File };

class PrefStoreContract : public testing::TestWithParam<StoreKind> {
 protected:
  PrefStoreContract() {
    if (GetParam() == StoreKind::Memory) {
      store_ = std::make_unique<MemoryPrefStore>();
    } else {
      store_ = std::make_unique<FilePrefStore>(dir_.file("prefs.json"), log_);
    }
  }

  // store_ is declared last so that it is destroyed first, while the log and the folder it was
  // given still exist.
  test::ScratchDir dir_;
  Log log_;
  std::unique_ptr<PrefStore> store_;
};

TEST_P(PrefStoreContract, ReadsValuesOnlyWithTheirOwnType) {
  PrefStore& s = *store_;
  s.setInt("I", -7);
  s.setFloat("F", 2.5f);
  s.setString("S", "hi");

  EXPECT_EQ(s.typeOf("I"), PrefType::Int);
  EXPECT_EQ(s.typeOf("F"), PrefType::Float);
  EXPECT_EQ(s.typeOf("S"), PrefType::String);
  EXPECT_EQ(s.typeOf("Nothing"), std::nullopt);

  // Each row: a key read with every getter; only the getter of its type sees the value.
  struct Row {
    const char* key;
    std::int32_t asInt;
    float asFloat;
    std::string asString;
  };
  // The fallbacks 42, 99 and "fb" differ from the stored values, so a getter that converted types
  // would show: F read as an int must give 42, not 2.
  const Row rows[] = {
      {"I", -7, 99.f, "fb"},
      {"F", 42, 2.5f, "fb"},
      {"S", 42, 99.f, "hi"},
      {"Nothing", 42, 99.f, "fb"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    EXPECT_EQ(s.getInt(r.key, 42), r.asInt);
    EXPECT_EQ(s.getFloat(r.key, 99.f), r.asFloat);
    EXPECT_EQ(s.getString(r.key, "fb"), r.asString);
  }
  EXPECT_EQ(s.getInt("F"), 0);  // the default fallbacks
  EXPECT_EQ(s.getFloat("S"), 0.f);
  EXPECT_EQ(s.getString("I"), "");
}

TEST_P(PrefStoreContract, SettingAnotherTypeReplacesTheType) {
  PrefStore& s = *store_;
  s.setInt("K", 5);
  s.setString("K", "five");
  EXPECT_EQ(s.typeOf("K"), PrefType::String);
  EXPECT_EQ(s.getString("K"), "five");
  EXPECT_EQ(s.getInt("K", -1), -1);
  s.setFloat("K", 5.5f);
  EXPECT_EQ(s.typeOf("K"), PrefType::Float);
  EXPECT_EQ(s.getFloat("K"), 5.5f);
  EXPECT_EQ(s.getString("K", "none"), "none");
  // Three writes of three types leave one entry, not one per type.
  EXPECT_EQ(s.keys(), std::vector<std::string>{"K"});
}

TEST_P(PrefStoreContract, HasKeyDeleteAndDeleteAll) {
  PrefStore& s = *store_;
  s.setInt("b", 1);
  s.setFloat("a", 1.f);
  s.setString("c", "");
  EXPECT_TRUE(s.hasKey("c"));  // an empty string is still a value
  EXPECT_FALSE(s.hasKey("d"));
  // The keys were set in the order b, a, c but are listed sorted.
  EXPECT_EQ(s.keys(), (std::vector<std::string>{"a", "b", "c"}));

  s.deleteKey("b");
  s.deleteKey("not there");
  EXPECT_FALSE(s.hasKey("b"));
  EXPECT_EQ(s.getInt("b", 3), 3);
  EXPECT_EQ(s.keys(), (std::vector<std::string>{"a", "c"}));

  s.deleteAll();
  EXPECT_TRUE(s.keys().empty());
  EXPECT_FALSE(s.hasKey("a"));
}

TEST_P(PrefStoreContract, DirtyFromAnyWriteUntilTheNextSave) {
  PrefStore& s = *store_;
  EXPECT_FALSE(s.dirty());
  // The order matters: by the time deleteAll runs, deleteKey has already emptied the store, and
  // the flag must be set all the same. Each save clears the flag before the next write, so each
  // write has to raise it alone.
  const std::function<void()> writes[] = {
      [&] { s.setInt("a", 1); },      [&] { s.setFloat("a", 1.f); }, [&] { s.setString("a", "x"); },
      [&] { s.deleteKey("a"); },      [&] { s.deleteAll(); },
  };
  for (const auto& write : writes) {
    write();
    EXPECT_TRUE(s.dirty());
    EXPECT_TRUE(s.save());
    EXPECT_FALSE(s.dirty());
  }
}

TEST_P(PrefStoreContract, ToJsonHoldsEveryValueWithItsType) {
  PrefStore& s = *store_;
  s.setInt("Lives", 3);
  s.setFloat("Volume", 0.1f);
  s.setString("Name", "A \"quoted\"\nname");
  s.setFloat("Far", std::numeric_limits<float>::infinity());

  const std::string text = s.toJson();
  EXPECT_NE(text.find(R"("value":0.1})"), std::string::npos) << text;  // short, not 0.10000000149...
  const auto j = nlohmann::json::parse(text);
  ASSERT_TRUE(j.is_object());
  // Exactly the four keys: toJson gives the entries alone, without the format and values wrapper
  // of the file.
  EXPECT_EQ(j.size(), 4u);
  EXPECT_EQ(j["Lives"], (nlohmann::json{{"type", "int"}, {"value", 3}}));
  // nlohmann compares 3 and 3.0 as equal, so the check above would not notice a float.
  EXPECT_TRUE(j["Lives"]["value"].is_number_integer());
  EXPECT_EQ(j["Volume"]["type"], "float");
  EXPECT_EQ(static_cast<float>(j["Volume"]["value"].get<double>()), 0.1f);
  EXPECT_EQ(j["Name"], (nlohmann::json{{"type", "string"}, {"value", "A \"quoted\"\nname"}}));
  EXPECT_EQ(j["Far"], (nlohmann::json{{"type", "float"}, {"value", "inf"}}));  // JSON has no infinity
  EXPECT_EQ(MemoryPrefStore().toJson(), "{}");
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefStoreContract, testing::Values(StoreKind::Memory, StoreKind::File),
                         [](const testing::TestParamInfo<StoreKind>& p) {
                           // These names become part of the test names and must differ, so a third
                           // kind needs a branch here as well as in the constructor.
                           return p.param == StoreKind::Memory ? "Memory" : "File";
                         });

}  // namespace
}  // namespace hf
