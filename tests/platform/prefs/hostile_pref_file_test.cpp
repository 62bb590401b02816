// Preference files the game never wrote: broken tokens and bytes, deep nesting, cut-off ends,
// links, FIFOs, devices and huge files. Whatever is found: one line, the original kept aside byte
// for byte, every entry that still reads kept (and on disk at once), and the store goes on working.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include "platform/core/log.h"
#include "platform/prefs/file_pref_store.h"
#include "scratch_dir.h"

namespace hf {
namespace {

using test::fileExists;
using test::readBytes;
using test::writeBytes;

// Each test writes raw bytes into a ScratchDir, opens a FilePrefStore on a path there and checks
// the lines in the Log, the values the store serves and the files left in the folder. Loading
// happens in the constructor, so the Log can be read as soon as the store exists. Beside
// prefs.json the tests watch its .bak, its .tmp and the .damaged-1 copy. Many open a second store
// on the same path, which shows what really reached the disk.
const std::string kMoney = R"("Player.Money":{"type":"int","value":2000})";
const std::string kName = R"("Player.Name":{"type":"string","value":"Ann"})";
const std::string kVolume = R"("Audio.SFXVolume":{"type":"float","value":0.5})";

// Joins the entries as they are, with no check or escaping, so a case can slip a broken one in
// among good ones. The tail is three characters long.
std::string storeOf(const std::vector<std::string>& entries) {
  std::string out = R"({"format":1,"values":{)";
  for (std::size_t i = 0; i < entries.size(); ++i) out += (i ? "," : "") + entries[i];
  return out + "}}\n";
}

std::string nested(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// Every name in the folder with its bytes (links as their target's name), to see that nothing moved.
std::map<std::string, std::string> snapshot(const std::string& dir) {
  // Links are told apart before reading, because readBytes would follow them and give the target's
  // bytes instead.
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    out[name] = e.is_symlink() ? "-> " + std::filesystem::read_symlink(e.path()).string() : readBytes(e.path());
  }
  return out;
}

struct Rescue {
  const char* name;
  std::string bytes;
  std::vector<std::string> keys;  // what must still load, sorted
  const char* reason;
};

TEST(HostilePrefFile, EveryEntryThatStillReadsIsKeptAndOnDiskAtOnce) {
  const std::string all = storeOf({kName, kMoney, kVolume});
  const std::vector<std::string> everyKey = {"Audio.SFXVolume", "Player.Money", "Player.Name"};
  // The two cut-off cases differ in where the cut falls. The first goes 3 characters past the
  // money entry and leaves a comma, a quote and an A, so the money is complete and only the next
  // entry is lost. The second stops two digits into 2000, so the text ends in 20; that must not
  // load as a balance of 20, and only the name survives. In the bad key, 0x28 cannot follow 0xC3
  // in UTF-8.
  const Rescue cases[] = {
      {"OneNumberTooLargeForAnyType", storeOf({kName, R"("Big":{"type":"float","value":1e400})", kMoney, kVolume}),
       everyKey, "it holds a number out of range"},
      {"OneBadByteInAValue", storeOf({kName, "\"Bad\":{\"type\":\"string\",\"value\":\"A\xff\"}", kMoney, kVolume}),
       everyKey, "syntax error at byte"},
      {"OneBadByteInAKey", storeOf({kName, "\"B\xc3\x28\":{\"type\":\"int\",\"value\":1}", kMoney, kVolume}), everyKey,
       "syntax error at byte"},
      {"CutOffAfterTheMoney", all.substr(0, all.find(kMoney) + kMoney.size() + 3),
       {"Player.Money", "Player.Name"}, "it ends early"},
      {"CutOffInsideTheMoney", all.substr(0, all.find("2000") + 2), {"Player.Name"}, "it ends early"},
      {"GarbageBetweenEntries", storeOf({kName, "\x01\x02 ]]{ garbage", kMoney, kVolume}), everyKey,
       "syntax error at byte"},
      {"JunkAfterTheEnd", all + "}}]x", everyKey, "syntax error at byte"},
      {"OneEntryNestedDeep", storeOf({kName, R"("Deep":{"type":"string","value":)" + nested(100000) + "}", kMoney}),
       {"Player.Money", "Player.Name"}, "it nests deeper than 32 levels at byte"},
  };
  for (const Rescue& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScratchDir dir;
    const std::string path = dir.file("prefs.json");
    writeBytes(path, c.bytes);
    Log log;

    FilePrefStore store(path, log);
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines()[0];
    EXPECT_TRUE(line.starts_with("preferences file " + path + " is damaged (")) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    EXPECT_NE(line.find("; kept as " + path + ".damaged-1; there is no backup; loaded "), std::string::npos) << line;
    // The deep case holds 200000 brackets, so a message that quoted the value whole would run far
    // past this limit.
    EXPECT_LT(line.size(), 400u) << "the message shows a bad value in a few characters";
    EXPECT_EQ(readBytes(path + ".damaged-1"), c.bytes);
    EXPECT_EQ(store.keys(), c.keys);
    if (store.hasKey("Player.Money")) {
      EXPECT_EQ(store.getInt("Player.Money"), 2000);
    }
    EXPECT_TRUE(store.dirty());  // the engine's next save also makes a whole backup of them

    // Killed before any autosave: the next start still finds every rescued value, quietly.
    Log next;
    // Opened while the first store has not been saved, so it finds only what that store's
    // constructor wrote.
    FilePrefStore restarted(path, next);
    EXPECT_TRUE(next.lines().empty()) << next.lines()[0];
    EXPECT_EQ(restarted.toJson(), store.toJson());
  }
}

// A whole backup is trusted over a damaged file, but what only the damaged file holds (written
// after that backup) is kept as well, and on disk at once.
TEST(HostilePrefFile, AWholeBackupWinsAndWhatOnlyTheDamagedFileHoldsIsKept) {
  test::ScratchDir dir;
  const std::string path = dir.file("prefs.json");
  // Player.Money is in both files and the backup's 2000 beats 1400, Big cannot be read, and
  // Shop.Item is missing from the backup. So the log line counts 1 kept value, Shop.Item.
  const std::string damaged = storeOf({R"("Player.Money":{"type":"int","value":1400})",
                                       R"("Big":{"type":"float","value":1e400})", R"("Shop.Item":{"type":"int","value":3})"});
  writeBytes(path, damaged);
  writeBytes(path + ".bak", storeOf({kMoney, kName}));
  Log log;
  FilePrefStore store(path, log);
  EXPECT_EQ(store.getInt("Player.Money"), 2000);
  EXPECT_EQ(store.getString("Player.Name"), "Ann");
  EXPECT_EQ(store.getInt("Shop.Item"), 3);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.lines()[0].ends_with("; using the backup " + path + ".bak; kept 1 value that only the damaged file holds"))
      << log.lines()[0];
  EXPECT_EQ(readBytes(path + ".damaged-1"), damaged);
  EXPECT_EQ(readBytes(path + ".bak"), storeOf({kMoney, kName}));
  Log next;
  EXPECT_EQ(FilePrefStore(path, next).toJson(), store.toJson());
  EXPECT_TRUE(next.lines().empty());
}

TEST(HostilePrefFile, NothingReadableStillStartsEmptyAndKeepsTheFile) {
  // In the second case the head reads well, but the values are a deep array instead of entries, so
  // there is nothing to rescue.
  const std::pair<const char*, std::string> cases[] = {
      {"NestedDeepAtTheTop", nested(100000)},
      {"NestedDeepInsideTheValues", R"({"format":1,"values":)" + nested(100000) + "}"},
      {"OnlyGarbage", std::string("\xff\xfe{\"format\":1", 13)},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    test::ScratchDir dir;
    const std::string path = dir.file("prefs.json");
    writeBytes(path, bytes);
    Log log;
    FilePrefStore store(path, log);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.lines()[0].ends_with("; starting with no preferences")) << log.lines()[0];
    EXPECT_TRUE(store.keys().empty());
    EXPECT_EQ(readBytes(path + ".damaged-1"), bytes);
    store.setInt("Player.Money", 10);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(FilePrefStore(path, log).getInt("Player.Money"), 10);
  }
}

TEST(HostilePrefFile, OnlyRegularFilesOfSaneSizeAreRead) {
  struct Odd {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* reason;
  };
  const Odd cases[] = {
      // Opening a FIFO for reading waits for a writer: the start would hang here for ever.
      {"Fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
      // Reading a link to an endless device would eat memory without end.
      {"LinkToAnEndlessDevice", [](const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); },
       "not a regular file"},
      {"LargerThanAnyStore",
       [](const std::string& p) {
         // truncate needs a file that exists, so an empty one is made first. It grows to 16777217
         // bytes, one over 16 MB, to test the limit at its edge.
         writeBytes(p, "");
         ASSERT_EQ(::truncate(p.c_str(), (16 << 20) + 1), 0);
       },
       "larger than 16 MB"},
  };
  const std::string backup = storeOf({kMoney});
  for (const Odd& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScratchDir dir;
    const std::string path = dir.file("prefs.json");
    c.make(path);
    writeBytes(path + ".bak", backup);
    Log log;
    FilePrefStore store(path, log);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "cannot read preferences file " + path + " (" + c.reason + "); kept as " + path +
                                  ".damaged-1; using the backup " + path + ".bak");
    EXPECT_EQ(store.getInt("Player.Money"), 2000);
    struct stat kept {};
    // lstat looks at the name itself: it neither follows the link nor opens the FIFO, which would
    // block.
    EXPECT_EQ(::lstat((path + ".damaged-1").c_str(), &kept), 0);  // kept as it was: a FIFO, a link, a file
    // The odd file was moved, not copied, and the values from the backup are not written to
    // prefs.json until save() is called.
    EXPECT_FALSE(fileExists(path));
    ASSERT_TRUE(store.save());
    EXPECT_EQ(readBytes(path + ".bak"), backup);
  }
}

TEST(HostilePrefFile, SavesNeverWriteThroughALinkAndLeftoversGo) {
  test::ScratchDir dir;
  const std::string path = dir.file("prefs.json");
  const std::string tmp = path + ".tmp";
  const std::string victim = dir.file("victim");
  writeBytes(victim, "not yours");

  // A leftover from a save that was killed, and a link planted at the same name before the start.
  writeBytes(tmp, "half a save");
  {
    Log log;
    FilePrefStore store(path, log);
    EXPECT_FALSE(fileExists(tmp)) << "a leftover temporary file is removed at the start";
    // This works only because the start removed the leftover: symlink fails on a name already in
    // use.
    ASSERT_EQ(::symlink(victim.c_str(), tmp.c_str()), 0);  // planted while the game runs
    store.setInt("Player.Money", 7);
    ASSERT_TRUE(store.save());
    // symlink cannot replace an existing name but rename can, so the link is made under another
    // name and moved over .bak, whether or not the first save left one.
    ASSERT_EQ(::symlink(victim.c_str(), (path + ".bak.planted").c_str()), 0);
    std::filesystem::rename(path + ".bak.planted", path + ".bak");
    store.setInt("Player.Money", 8);
    // This save turns the file holding 7 into the backup, which must replace the planted link and
    // not write to its target.
    ASSERT_TRUE(store.save());
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
  }
  EXPECT_EQ(readBytes(victim), "not yours");
  Log log;
  EXPECT_EQ(FilePrefStore(path, log).getInt("Player.Money"), 8);
  EXPECT_EQ(FilePrefStore(path + ".bak", log).getInt("Player.Money"), 7);
}

TEST(HostilePrefFile, ReadOnlyShowsWhatReadsAndTouchesNothing) {
  test::ScratchDir dir;
  const std::string path = dir.file("prefs.json");
  writeBytes(path, storeOf({kName, R"("Big":{"type":"float","value":1e400})", kMoney}));
  writeBytes(path + ".bak", "{{");
  writeBytes(path + ".tmp", "half a save");
  // An empty name gives the folder itself. The snapshot includes the leftover .tmp, which a normal
  // start would remove and a read-only one must leave.
  const auto before = snapshot(dir.file(""));

  Log log;
  FilePrefStore store(path, log, PrefAccess::ReadOnly);
  EXPECT_EQ(store.getInt("Player.Money"), 2000);
  EXPECT_EQ(store.getString("Player.Name"), "Ann");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("is damaged (it holds a number out of range); left as it is (read only)"),
            std::string::npos)
      << log.lines()[0];
  EXPECT_TRUE(store.loadReport().keptAside.empty());
  // The snapshot is compared after this refused save, so a write made here would show as well.
  EXPECT_FALSE(store.save());
  EXPECT_EQ(snapshot(dir.file("")), before);
}

TEST(HostilePrefFile, AFailingDiskIsReportedOnceUntilItMends) {
  test::ScratchDir dir;
  // The folder does not exist yet, so each save fails. Opening the store there logs nothing, or
  // the count of one line below would not hold.
  const std::string folder = dir.file("data");
  const std::string path = folder + "/prefs.json";
  Log log;
  FilePrefStore store(path, log);
  store.setInt("Player.Money", 5);
  // Five failed saves give one line, so the store has to remember that it already reported the
  // failure.
  for (int autosave = 0; autosave < 5; ++autosave) EXPECT_FALSE(store.save());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.lines()[0].starts_with("cannot save preferences to " + path)) << log.lines()[0];

  std::filesystem::create_directory(folder);
  ASSERT_TRUE(store.save());
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[1], "preferences saved to " + path + " again");

  std::filesystem::remove_all(folder);
  // Nothing was set since the last good save, yet save() must still try the disk and fail;
  // skipping the write for a clean store would miss this.
  EXPECT_FALSE(store.save());
  EXPECT_EQ(log.lines().size(), 3u);  // failing again after it mended is news again
}

struct Number {
  const char* entry;
  bool reads;
  double value;
};

// One rule for ints and floats: a value the type can hold is read, any other spoils its entry.
TEST(HostilePrefFile, NumbersReadByOneRule) {
  // The edges catch silent conversions. 4294967296 is 2 to the power 32 and would become 0 in 32
  // bits, and 5.5 would be cut to 5. 3.40282356e38 is a little above the largest float but rounds
  // to it, so it reads, while 1e39 would become infinity and is refused.
  const Number cases[] = {
      {R"({"type":"int","value":2000.0})", true, 2000},     {R"({"type":"int","value":2e3})", true, 2000},
      {R"({"type":"int","value":-2147483648.0})", true, -2147483648.0},
      {R"({"type":"int","value":5.5})", false, 0},          {R"({"type":"int","value":4294967296})", false, 0},
      {R"({"type":"int","value":1e10})", false, 0},         {R"({"type":"float","value":3})", true, 3},
      {R"({"type":"float","value":3.40282356e38})", true, 3.4028234663852886e38},
      {R"({"type":"float","value":1e39})", false, 0},       {R"({"type":"float","value":-1e39})", false, 0},
  };
  for (const Number& c : cases) {
    SCOPED_TRACE(c.entry);
    test::ScratchDir dir;
    const std::string path = dir.file("prefs.json");
    writeBytes(path, storeOf({std::string("\"N\":") + c.entry}));
    Log log;
    FilePrefStore store(path, log);
    EXPECT_EQ(store.hasKey("N"), c.reads);
    EXPECT_EQ(log.lines().empty(), c.reads);
    if (!c.reads) continue;
    if (std::string(c.entry).find("int") != std::string::npos) {
      EXPECT_EQ(store.getInt("N"), static_cast<std::int32_t>(c.value));
    } else {
      EXPECT_EQ(store.getFloat("N"), static_cast<float>(c.value));
    }
  }
}

}  // namespace
}  // namespace hf
