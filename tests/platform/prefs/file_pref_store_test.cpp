// The preference file on disk: exact round trips, the backup, and what happens to damaged files.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <variant>

#include "platform/core/log.h"
#include "platform/prefs/file_pref_store.h"
#include "scratch_dir.h"

namespace hf {
namespace {

using test::fileExists;
using test::readBytes;
using test::writeBytes;

using Value = std::variant<std::int32_t, float, std::string>;

// Uses the setter for the type the variant holds, so the store records that type with the key. A
// variant holds one alternative at a time, so one branch runs.
void put(PrefStore& s, const std::string& key, const Value& v) {
  if (const auto* i = std::get_if<std::int32_t>(&v)) s.setInt(key, *i);
  if (const auto* f = std::get_if<float>(&v)) s.setFloat(key, *f);
  if (const auto* t = std::get_if<std::string>(&v)) s.setString(key, *t);
}

// The bytes of a preferences file as the game writes it, holding `values`.
std::string fileWith(const std::vector<std::pair<std::string, Value>>& values) {
  // The values go through a store's own toJson(), so the text follows the writer if its entry
  // format changes. Only the envelope around it is spelled out by hand and must be kept in step
  // with it.
  MemoryPrefStore s;
  for (const auto& [key, v] : values) put(s, key, v);
  return R"({"format":1,"values":)" + s.toJson() + "}\n";
}

// The order of the members matters: path_ is made from dir_ and bak_ from path_, and members are
// initialised in the order they are declared. Stores opened in one test share log_, so an empty
// log at the end speaks for all of them.
class FilePrefStoreTest : public testing::Test {
 protected:
  test::ScratchDir dir_;
  const std::string path_ = dir_.file("prefs.json");
  const std::string bak_ = path_ + ".bak";
  Log log_;
};

TEST_F(FilePrefStoreTest, ValuesAndTypesSurviveARestartExactly) {
  // Edges of each type: the integer limits, floats a decimal text may lose or turn into whole
  // numbers, infinity and NaN, which JSON numbers can't express, and strings and keys that need
  // escaping. Even the empty key must survive.
  const std::vector<std::pair<std::string, Value>> values = {
      {"Int.Zero", 0},
      {"Int.Negative", -42},
      {"Int.Min", std::numeric_limits<std::int32_t>::min()},
      {"Int.Max", std::numeric_limits<std::int32_t>::max()},
      {"Float.Tenth", 0.1f},
      {"Float.NegativeZero", -0.0f},
      {"Float.Whole", 16777216.f},
      {"Float.Max", FLT_MAX},
      {"Float.Lowest", -FLT_MAX},
      {"Float.SmallestNormal", FLT_MIN},
      {"Float.SmallestDenormal", std::numeric_limits<float>::denorm_min()},
      {"Float.ShortTextMisleads", 7.038531e-26f},  // its shortest text reads back as a neighbour
      {"Float.Infinity", -std::numeric_limits<float>::infinity()},
      {"Float.NaN", std::numeric_limits<float>::quiet_NaN()},
      {"String.Empty", std::string()},
      {"String.Quotes", std::string(R"(say "hi" \ 'there' \")")},
      {"String.Lines", std::string("one\ntwo\r\nthree\ttab\x01\x1f")},
      {"String.Unicode", std::string("h\xc3\xa9llo \xe2\x9c\x93 \xf0\x9f\x90\x82 \xe2\x80\xa8")},
      {"Key \"with\" quotes\nand a newline", 1},
      {"", std::string("an empty key")},
  };
  {
    // This store is gone before the next one opens, so what is read back can only come from the
    // file.
    FilePrefStore store(path_, log_);
    for (const auto& [key, v] : values) put(store, key, v);
    ASSERT_TRUE(store.save());
  }
  FilePrefStore reopened(path_, log_);
  EXPECT_TRUE(log_.lines().empty());
  EXPECT_FALSE(reopened.dirty());
  EXPECT_FALSE(reopened.loadReport().usedBackup);
  EXPECT_FALSE(reopened.loadReport().foundDamage);
  EXPECT_EQ(reopened.keys().size(), values.size());
  for (const auto& [key, v] : values) {
    SCOPED_TRACE(key);
    // Relies on PrefType listing int, float and string in the same order as the alternatives of
    // Value. Reordering either one breaks this cast.
    ASSERT_EQ(reopened.typeOf(key), static_cast<PrefType>(v.index()));
    if (const auto* i = std::get_if<std::int32_t>(&v)) {
      EXPECT_EQ(reopened.getInt(key), *i);
    }
    if (const auto* t = std::get_if<std::string>(&v)) {
      EXPECT_EQ(reopened.getString(key), *t);
    }
    if (const auto* f = std::get_if<float>(&v)) {
      const float back = reopened.getFloat(key);
      // NaN is unequal even to itself, so it needs its own check; which NaN comes back is left
      // open.
      if (std::isnan(*f)) {
        EXPECT_TRUE(std::isnan(back));
      } else {
        // Bits are compared because == would take -0.0 for 0.0, and the sign must survive too.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(*f)) << back;
      }
    }
  }
}

TEST_F(FilePrefStoreTest, TheFileHoldsTheFormatAndTypedValues) {
  FilePrefStore store(path_, log_);
  store.setInt("Lives", 3);
  store.setFloat("Volume", 0.5f);
  store.setString("Name", "Ann");
  ASSERT_TRUE(store.save());

  const auto j = nlohmann::json::parse(readBytes(path_));
  EXPECT_EQ(j["format"], 1);
  // Both sides are parsed first, so spacing and the order of keys make no difference.
  EXPECT_EQ(j["values"], nlohmann::json::parse(store.toJson()));
  EXPECT_TRUE(j["values"]["Lives"]["value"].is_number_integer());
  EXPECT_TRUE(j["values"]["Volume"]["value"].is_number());
  EXPECT_EQ(j["values"]["Name"]["type"], "string");
  // A finished save leaves no temporary file beside the real one.
  EXPECT_FALSE(fileExists(path_ + ".tmp"));
}

TEST_F(FilePrefStoreTest, TypeChangesAndDeletesSurviveARestart) {
  {
    FilePrefStore store(path_, log_);
    store.setInt("Changes", 1);
    store.setInt("Goes", 1);
    store.setInt("Stays", 1);
    ASSERT_TRUE(store.save());
  }
  {
    FilePrefStore store(path_, log_);
    store.setString("Changes", "now text");
    store.deleteKey("Goes");
    ASSERT_TRUE(store.save());
  }
  {
    FilePrefStore store(path_, log_);
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"Changes", "Stays"}));
    EXPECT_EQ(store.typeOf("Changes"), PrefType::String);
    EXPECT_EQ(store.getString("Changes"), "now text");
    store.deleteAll();
    ASSERT_TRUE(store.save());
  }
  // The backup still holds the save before, with two keys in it. Coming back empty and with
  // nothing logged therefore shows that an empty main file counts as good and is not passed over
  // for the backup.
  EXPECT_TRUE(FilePrefStore(path_, log_).keys().empty());
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(FilePrefStoreTest, EachSaveKeepsThePreviousOneAsTheBackup) {
  FilePrefStore store(path_, log_);
  store.setInt("Player.Money", 100);
  ASSERT_TRUE(store.save());
  EXPECT_FALSE(fileExists(bak_));  // nothing earlier to keep
  store.setInt("Player.Money", 200);
  ASSERT_TRUE(store.save());
  // The backup has the same format as the main file, so a store can be opened on it directly. Main
  // and backup go from 100 and none, to 200 and 100, to 200 and 200 after the third save.
  EXPECT_EQ(FilePrefStore(bak_, log_).getInt("Player.Money"), 100);
  EXPECT_EQ(FilePrefStore(path_, log_).getInt("Player.Money"), 200);

  // A save with nothing changed still writes, so the backup catches up.
  ASSERT_FALSE(store.dirty());
  ASSERT_TRUE(store.save());
  EXPECT_EQ(FilePrefStore(bak_, log_).getInt("Player.Money"), 200);
  EXPECT_TRUE(log_.lines().empty());
}

// Opening a store in a folder that doesn't exist is quiet, like a first start; the one log line
// comes from save(). The store stays dirty because its value has not reached the disk.
TEST_F(FilePrefStoreTest, AFailedSaveSaysWhyAndStaysDirty) {
  const std::string nowhere = dir_.file("no such folder/prefs.json");
  FilePrefStore store(nowhere, log_);
  store.setInt("Player.Money", 5);
  EXPECT_FALSE(store.save());
  EXPECT_TRUE(store.dirty());
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_TRUE(log_.contains("cannot save preferences to " + nowhere)) << log_.lines()[0];
}

// With neither a main file nor a backup there is nothing to report. A missing main file beside an
// existing backup is another matter and does log a line.
TEST_F(FilePrefStoreTest, FirstStartIsEmptyAndQuiet) {
  FilePrefStore store(path_, log_);
  EXPECT_TRUE(store.keys().empty());
  EXPECT_FALSE(store.dirty());
  EXPECT_TRUE(log_.lines().empty());
  EXPECT_TRUE(store.loadReport().message.empty());
  EXPECT_FALSE(store.loadReport().usedBackup);
  EXPECT_FALSE(store.loadReport().foundDamage);
}

// The two sets differ only in the money, so 1500 or 2000 tells which file a store was loaded from.
const std::vector<std::pair<std::string, Value>> kBackupValues = {{"Player.Money", 1500}, {"Player.Name", "Ann"}};
const std::vector<std::pair<std::string, Value>> kNewerValues = {{"Player.Money", 2000}, {"Player.Name", "Ann"}};

// One way for a file to be bad. The reason is searched for inside the log line, so it may be just
// the telling part of the message.
struct Damage {
  const char* name;
  std::string bytes;
  const char* reason;  // what the log line must say is wrong
};

// Splices raw JSON in as the money entry, beside a name entry that is good. That name is "Bo", not
// the "Ann" of the backup, so a value taken from the damaged file would show.
std::string entryFile(const char* entry) {
  return std::string(R"({"format":1,"values":{"Player.Name":{"type":"string","value":"Bo"},"Player.Money":)") + entry +
         "}}";
}

// Starts with a zero byte, so it can't be passed around as a plain C string, which would end
// there. The list below gives its length, less the closing zero.
constexpr char kGarbage[] = "\x00\x01 not json \xff";

// Covers text that doesn't parse, a wrong outer structure and a single bad entry. The numbers sit
// just past the edges: 2147483648 is one above the largest 32-bit int, -2147483649 one below the
// smallest, and 1e39 fits a double but not a float.
std::vector<Damage> damages() {
  const std::string whole = fileWith(kNewerValues);
  return {
      {"Garbage", std::string(kGarbage, sizeof kGarbage - 1), "syntax error at byte 1"},
      {"Truncated", whole.substr(0, whole.size() / 2), "it ends early"},
      {"Empty", "", "the file is empty"},
      {"TrailingJunk", whole + "x", "syntax error at byte"},
      {"NotAnObject", "[1,2,3]", "the top level is not a JSON object"},
      {"NoFormat", R"({"values":{}})", "\"format\" is missing"},
      {"NewerFormat", R"({"format":2,"values":{}})", "unknown format 2"},
      {"ValuesNotAnObject", R"({"format":1,"values":[]})", "\"values\" is missing or not an object"},
      {"IntIsAString", entryFile(R"({"type":"int","value":"2000"})"),
       "entry \"Player.Money\" is an int whose value is not a whole number (\"2000\")"},
      {"IntTooLarge", entryFile(R"({"type":"int","value":2147483648})"),
       "entry \"Player.Money\" is an int out of the 32-bit range (2147483648)"},
      {"IntTooSmall", entryFile(R"({"type":"int","value":-2147483649})"), "out of the 32-bit range (-2147483649)"},
      {"IntIsAFraction", entryFile(R"({"type":"int","value":20.5})"), "not a whole number (20.5)"},
      {"FloatIsText", entryFile(R"({"type":"float","value":"lots"})"), "is a float whose value is not a number"},
      {"FloatTooLarge", entryFile(R"({"type":"float","value":1e39})"), "is a float out of range"},
      {"StringIsANumber", entryFile(R"({"type":"string","value":7})"), "is a string whose value is not a string"},
      {"UnknownType", entryFile(R"({"type":"bool","value":true})"), "has an unknown type (\"bool\")"},
      {"NoValue", entryFile(R"({"type":"int"})"), "has no type or no value"},
      {"EntryNotAnObject", entryFile("2000"), "is not an object with a type and a value"},
  };
}

TEST_F(FilePrefStoreTest, ADamagedFileIsKeptAsideAndTheBackupUsed) {
  const std::string goodBackup = fileWith(kBackupValues);
  for (const Damage& d : damages()) {
    SCOPED_TRACE(d.name);
    // Each case gets its own folder and log, so that the kept copy is number 1 and the log holds
    // one line each time.
    test::ScratchDir dir;
    const std::string path = dir.file("prefs.json");
    writeBytes(path, d.bytes);
    writeBytes(path + ".bak", goodBackup);
    Log log;

    // Opening the store does all the work: it reads the file, moves it aside, loads the backup and
    // logs the line.
    FilePrefStore store(path, log);
    const PrefLoadReport& report = store.loadReport();
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines()[0];
    EXPECT_EQ(line, report.message);
    const std::string kept = path + ".damaged-1";
    EXPECT_TRUE(line.starts_with("preferences file " + path + " is damaged (")) << line;
    EXPECT_TRUE(line.ends_with("); kept as " + kept + "; using the backup " + path + ".bak")) << line;
    EXPECT_NE(line.find(d.reason), std::string::npos) << line;
    EXPECT_TRUE(report.foundDamage);
    EXPECT_TRUE(report.usedBackup);
    EXPECT_EQ(report.keptAside, std::vector<std::string>{kept});
    EXPECT_EQ(readBytes(kept), d.bytes);  // byte for byte as it was found
    // The damaged file is moved, not copied, so its place is free for the next save.
    EXPECT_FALSE(fileExists(path));

    EXPECT_EQ(store.getInt("Player.Money"), 1500);
    EXPECT_EQ(store.getString("Player.Name"), "Ann");
    EXPECT_TRUE(store.dirty());  // so the engine writes a good main file again soon

    // That save leaves the backup as it was and the next start is clean.
    ASSERT_TRUE(store.save());
    // There was no main file at the time of the save, so nothing took the backup's place. Had the
    // damaged bytes become the backup, the only good copy would have been lost.
    EXPECT_EQ(readBytes(path + ".bak"), goodBackup);
    Log later;
    EXPECT_EQ(FilePrefStore(path, later).getInt("Player.Money"), 1500);
    EXPECT_TRUE(later.lines().empty());
  }
}

TEST_F(FilePrefStoreTest, DamagedMainFileKeepsThePlayersMoneyFromTheBackup) {
  const std::string newer = fileWith(kNewerValues);
  // Leaves "20", which is still a number, at the end of the text. A reader that made do with what
  // it had could load 20 as the money; the whole file must be refused instead.
  writeBytes(path_, newer.substr(0, newer.find("2000") + 2));  // cut off inside the money
  writeBytes(bak_, fileWith(kBackupValues));

  FilePrefStore store(path_, log_);
  EXPECT_EQ(store.getInt("Player.Money", -1), 1500);
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_TRUE(log_.contains("is damaged")) << log_.lines()[0];
}

TEST_F(FilePrefStoreTest, KeptCopiesNeverReplaceEarlierOnes) {
  // Number 1 is taken before any store runs, so the free number has to be found by looking at what
  // is on disk. The first damage then becomes 2 and the second 3.
  writeBytes(path_ + ".damaged-1", "kept last week");
  writeBytes(path_, "first damage");
  // Opening moves the first damaged file aside and the save puts a good one in its place, which
  // the next line overwrites with new damage.
  ASSERT_TRUE(FilePrefStore(path_, log_).save());
  writeBytes(path_, "second damage");
  FilePrefStore again(path_, log_);

  EXPECT_EQ(readBytes(path_ + ".damaged-1"), "kept last week");
  EXPECT_EQ(readBytes(path_ + ".damaged-2"), "first damage");
  EXPECT_EQ(readBytes(path_ + ".damaged-3"), "second damage");
  EXPECT_EQ(again.loadReport().keptAside, std::vector<std::string>{path_ + ".damaged-3"});
}

TEST_F(FilePrefStoreTest, BothFilesDamagedStartsEmptyAndSaysSo) {
  const std::string whole = fileWith(kBackupValues);
  const std::string badMain = "{{{";
  const std::string badBackup = whole.substr(0, whole.find("1500"));  // cut before any entry is whole
  writeBytes(path_, badMain);
  writeBytes(bak_, badBackup);

  FilePrefStore store(path_, log_);
  EXPECT_TRUE(store.keys().empty());
  ASSERT_EQ(log_.lines().size(), 1u);
  // Both problems go into a single line. Bytes count from 1: in "{{{" the first brace may open an
  // object, the second can't follow it, hence byte 2. Main file and backup number their kept
  // copies separately, so both get 1.
  EXPECT_EQ(log_.lines()[0],
            "preferences file " + path_ + " is damaged (syntax error at byte 2); kept as " + path_ +
                ".damaged-1; the backup " + bak_ + " is damaged too (it ends early, after " +
                std::to_string(badBackup.size()) + " bytes); kept as " + bak_ +
                ".damaged-1; starting with no preferences");
  EXPECT_EQ(store.loadReport().message, log_.lines()[0]);
  EXPECT_TRUE(store.loadReport().foundDamage);
  EXPECT_FALSE(store.loadReport().usedBackup);
  EXPECT_EQ(readBytes(path_ + ".damaged-1"), badMain);
  EXPECT_EQ(readBytes(bak_ + ".damaged-1"), badBackup);
  EXPECT_FALSE(fileExists(path_));
  EXPECT_FALSE(fileExists(bak_));
}

// In "nope" the n could begin null and the o can't continue it, so the error is at byte 2. A
// missing main file alone is not damage; foundDamage is set here because of the backup.
TEST_F(FilePrefStoreTest, AMissingMainFileAndADamagedBackupStartEmpty) {
  writeBytes(bak_, "nope");
  FilePrefStore store(path_, log_);
  EXPECT_TRUE(store.keys().empty());
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_EQ(log_.lines()[0], "preferences file " + path_ + " is missing; the backup " + bak_ +
                                 " is damaged (syntax error at byte 2); kept as " + bak_ +
                                 ".damaged-1; starting with no preferences");
  EXPECT_TRUE(store.loadReport().foundDamage);
  EXPECT_EQ(readBytes(bak_ + ".damaged-1"), "nope");
}

TEST_F(FilePrefStoreTest, AnUnreadableMainFileIsKeptAsideToo) {
  // A folder where the file should be: it opens but cannot be read, and cannot be hard-linked.
  std::filesystem::create_directory(path_);
  // Finding this file under the new name shows that the folder was moved whole, with nothing in it
  // touched.
  writeBytes(path_ + "/inside", "left alone");
  writeBytes(bak_, fileWith(kBackupValues));

  FilePrefStore store(path_, log_);
  EXPECT_EQ(store.getInt("Player.Money"), 1500);
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_EQ(log_.lines()[0], "cannot read preferences file " + path_ + " (Is a directory); kept as " + path_ +
                                 ".damaged-1; using the backup " + bak_);
  EXPECT_EQ(readBytes(path_ + ".damaged-1/inside"), "left alone");
  EXPECT_TRUE(store.loadReport().foundDamage);
  EXPECT_TRUE(store.loadReport().usedBackup);
  // Works only because the folder no longer stands where the main file has to go.
  EXPECT_TRUE(store.save());
}

TEST_F(FilePrefStoreTest, WithNoGoodBackupTheReadableEntriesStillLoad) {
  // The money entry is bad and there is no backup: the rest loads, and the line names the money.
  const std::string bad = entryFile(R"({"type":"int","value":"2000"})");
  // These are the same bytes as the IntIsAString case above. There the backup is used and the name
  // is "Ann"; here, with no backup, the good entry is loaded and the name is "Bo".
  writeBytes(path_, bad);

  FilePrefStore store(path_, log_);
  EXPECT_EQ(store.keys(), std::vector<std::string>{"Player.Name"});
  EXPECT_EQ(store.getString("Player.Name"), "Bo");
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_EQ(log_.lines()[0], "preferences file " + path_ +
                                 " is damaged (entry \"Player.Money\" is an int whose value is not a whole number "
                                 "(\"2000\")); kept as " + path_ +
                                 ".damaged-1; there is no backup; loaded 1 of the 2 values in the damaged file");
  EXPECT_TRUE(store.loadReport().foundDamage);
  EXPECT_FALSE(store.loadReport().usedBackup);
  EXPECT_EQ(readBytes(path_ + ".damaged-1"), bad);
  // What was loaded differs from what is on disk, where no main file is left, so it still has to
  // be saved.
  EXPECT_TRUE(store.dirty());
}

TEST_F(FilePrefStoreTest, AMissingMainFileFallsBackToTheBackup) {
  writeBytes(bak_, fileWith(kBackupValues));  // what a crash between two renames would leave

  FilePrefStore store(path_, log_);
  EXPECT_EQ(store.getInt("Player.Money"), 1500);
  EXPECT_TRUE(store.loadReport().usedBackup);
  // Using the backup and finding damage are reported apart: nothing here was broken, so nothing is
  // kept aside, but the fallback is still logged.
  EXPECT_FALSE(store.loadReport().foundDamage);
  EXPECT_TRUE(store.loadReport().keptAside.empty());
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_EQ(log_.lines()[0], "preferences file " + path_ + " is missing; using the backup " + bak_);
}

}  // namespace
}  // namespace hf

namespace hf {
namespace {
// Found by the preference fuzzer: a number too large for any type once ended the process.
TEST(FilePrefStoreOverflow, AHugeNumberIsDamageNotACrash) {
  test::ScratchDir dir;
  const std::string path = dir.file("prefs.json");
  // Unlike the 1e39 of the damage list, this number is beyond even a double, so it can't be read
  // first and checked against its type afterwards. It must still end as an ordinary damage report
  // that says "out of range".
  test::writeBytes(path, R"({"format":1,"values":{"Player.Money":{"type":"int","value":99000e99000}}})");
  Log log;
  FilePrefStore store(path, log);
  EXPECT_TRUE(store.loadReport().foundDamage);
  EXPECT_NE(store.loadReport().message.find("out of range"), std::string::npos);
}
}  // namespace
}  // namespace hf
