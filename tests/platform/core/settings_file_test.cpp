// The settings file: nested objects give dotted names, numbers and true/false keep their text, and a
// file that is not such an object is refused with its name and what is wrong, keeping what was read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "platform/core/settings_file.h"
#include "platform/prefs/scratch_dir.h"

namespace hf::test {
namespace {

TEST(SettingsFile, NestedObjectsGiveDottedNames) {
  ScratchDir dir;
  writeBytes(dir.file("s.json"), R"({"store": {"host": "https://example.com"}, "ads": {"test": true, "id": 1234567, "rate": 0.5}})");
  SettingsTable t;
  std::string error;
  ASSERT_TRUE(readSettingsFile(dir.file("s.json"), t, error)) << error;
  EXPECT_EQ(t, (SettingsTable{{"store.host", "https://example.com"}, {"ads.test", "true"}, {"ads.id", "1234567"},
                              {"ads.rate", "0.5"}}));
}

TEST(SettingsFile, WhatIsNotAnObjectOfSettingsIsRefusedWithItsReason) {
  ScratchDir dir;
  const std::pair<const char*, const char*> cases[] = {
      {"[1, 2]", "not a JSON object"}, {"{\"a\": ", "not a JSON object"}, {R"({"a": [1]})", "\"a\" is neither"},
      {R"({"a": {"b": null}})", "\"a.b\" is neither"}};
  for (const auto& [text, why] : cases) {
    writeBytes(dir.file("s.json"), text);
    SettingsTable t{{"kept", "yes"}};
    std::string error;
    EXPECT_FALSE(readSettingsFile(dir.file("s.json"), t, error)) << text;
    EXPECT_NE(error.find(why), std::string::npos) << error;
    EXPECT_NE(error.find("s.json"), std::string::npos) << error;
    EXPECT_EQ(t.size(), 1u);
  }
  SettingsTable t;
  std::string error;
  EXPECT_FALSE(readSettingsFile(dir.file("missing.json"), t, error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

// Read whole whatever its size no more: a file past the bound, a FIFO (which would hold the start up
// waiting for a writer) or a folder at the name is refused unread, with one line saying why.
TEST(SettingsFile, OnlyARegularFileWithinItsBoundIsRead) {
  ScratchDir dir;
  const std::string path = dir.file("deployment.json");
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"larger than 1 MB", [&] { writeBytes(path, "{\"a\": \"" + std::string(kMaxSettingsFileBytes, 'x') + "\"}"); }},
      {"not a regular file", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
      {"Is a directory", [&] { ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); }},
  };
  for (const auto& [why, make] : cases) {
    SCOPED_TRACE(why);
    std::filesystem::remove_all(path);
    make();
    SettingsTable t{{"kept", "yes"}};
    std::string error;
    EXPECT_FALSE(readSettingsFile(path, t, error));
    EXPECT_EQ(error, path + ": cannot be read (" + why + ")");
    EXPECT_EQ(t.size(), 1u);
  }
  std::filesystem::remove_all(path);
  writeBytes(path, "{\"a\": \"" + std::string(kMaxSettingsFileBytes - 16, 'x') + "\"}");
  SettingsTable t;
  std::string error;
  EXPECT_TRUE(readSettingsFile(path, t, error)) << "a file just within the bound is read: " << error;
}

}  // namespace
}  // namespace hf::test
