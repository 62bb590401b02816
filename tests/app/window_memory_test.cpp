// The remembered window in the store: what the window reports comes back at the next start, the
// command line wins for its run, and a bad stored value is one warning and left out.
#include "app/window_memory.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/prefs/file_pref_store.h"
#include "platform/prefs/memory_pref_store.h"
#include "support/temp_dir.h"

namespace hf {
namespace {

CommandLine parsed(const std::vector<std::string>& args) {
  ParseResult r = parseCommandLine(args);
  EXPECT_EQ(r.error, "");
  return r.options;
}

TEST(WindowMemory, WhatTheWindowReportsComesBackFromTheSavedStore) {
  const std::string path = test::makeTempDir("hf-window-") + "/prefs.json";
  Log log;
  {
    FilePrefStore prefs(path, log);
    auto writer = windowPlacementWriter(prefs);
    writer->windowPlaced({true, 40, 30, 1000, 650, false});
    writer->windowPlaced({true, -300, 25, 900, 600, true});  // moved, resized, then full screen
    ASSERT_TRUE(prefs.save());
  }
  FilePrefStore again(path, log);
  const WindowSettings ws = rememberedWindowSettings(again, log, parsed({}));
  EXPECT_TRUE(ws.hasPosition);
  EXPECT_EQ(ws.x, -300);
  EXPECT_EQ(ws.y, 25);
  EXPECT_EQ(ws.width, 900);
  EXPECT_EQ(ws.height, 600);
  EXPECT_TRUE(ws.fullscreen);
  EXPECT_TRUE(log.problems().empty());
}

TEST(WindowMemory, TheCommandLineWinsForItsRun) {
  MemoryPrefStore prefs;
  Log log;
  windowPlacementWriter(prefs)->windowPlaced({true, 10, 20, 900, 600, true});
  WindowSettings ws = rememberedWindowSettings(prefs, log, parsed({"--windowed", "--screensize", "800x360"}));
  EXPECT_FALSE(ws.fullscreen);
  EXPECT_EQ(ws.width, 800);
  EXPECT_EQ(ws.height, 360);
  EXPECT_EQ(ws.x, 10);  // the place is still the remembered one
  ws = rememberedWindowSettings(prefs, log, parsed({"--fullscreen"}));
  EXPECT_TRUE(ws.fullscreen);
  prefs.setInt("Window.Fullscreen", 0);
  EXPECT_TRUE(rememberedWindowSettings(prefs, log, parsed({"--fullscreen"})).fullscreen);
  EXPECT_FALSE(rememberedWindowSettings(prefs, log, parsed({})).fullscreen);
  MemoryPrefStore fresh;  // nothing stored: the command line's size, centred
  ws = rememberedWindowSettings(fresh, log, parsed({}));
  EXPECT_FALSE(ws.hasPosition);
  EXPECT_EQ(ws.width, 1280);
  EXPECT_EQ(ws.height, 720);
}

TEST(WindowMemory, BadStoredValuesAreOneWarningEachAndLeftOut) {
  MemoryPrefStore prefs;
  Log log;
  prefs.setString("Window.Width", "wide");
  prefs.setInt("Window.Height", 2000000);
  prefs.setInt("Window.X", 5);  // without a Y there is no place
  prefs.setFloat("Window.Fullscreen", 1.f);
  const WindowSettings ws = rememberedWindowSettings(prefs, log, parsed({}));
  EXPECT_EQ(ws.width, 1280);
  EXPECT_EQ(ws.height, 720);
  EXPECT_FALSE(ws.hasPosition);
  EXPECT_FALSE(ws.fullscreen);
  ASSERT_EQ(log.problems().size(), 3u);
  EXPECT_NE(log.problems()[0].find("Window.Width"), std::string::npos);
  EXPECT_NE(log.problems()[1].find("Window.Height"), std::string::npos);
  EXPECT_NE(log.problems()[2].find("Window.Fullscreen"), std::string::npos);
}

}  // namespace
}  // namespace hf
