// The menus are heard, measured on what the engine hands its sound card frame by frame: the loader's
// and the menu's music at the player's music volume, one piece from the loader into the menu, which the slider changes from the next frame,
// and a click at the effects volume on every press of a button or toggle, by pointer, keys or name.
#include <gtest/gtest.h>

#include <functional>

#include "menus/menu_fixture.h"
#include "platform/audio/audio_test_support.h"
#include "settings/configuration_director.h"
#include "settings/xp_settings.h"

namespace hf::test {
namespace {

class MenuSoundTest : public MenuTest {
 protected:
  RecordingAudioOutput* out = nullptr;
  std::unique_ptr<AudioOutput> makeAudioOutput() override {
    auto o = std::make_unique<RecordingAudioOutput>();
    out = o.get();
    return o;
  }
  std::size_t now() const { return out->samples.size(); }
  // The loudest 10 ms of what was played since `from`.
  float loudestSince(std::size_t from) const { return loudestOf(out->samples, from, 0.01f); }
  // The loudness of the click `pressIt` makes, the music silenced: the loudest 10 ms after it.
  float clickLevel(const std::function<bool()>& pressIt) {
    run(0.3);  // whatever an earlier press left
    const std::size_t before = now();
    frames(2);
    EXPECT_LT(loudestSince(before), 1e-4f) << "silent before the press";
    const std::size_t at = now();
    EXPECT_TRUE(pressIt());
    frames(3);
    return loudestSince(at);
  }
};

TEST_F(MenuSoundTest, TheLoaderAndTheMenuPlayTheirMusicAtTheMusicVolume) {
  for (const char* name : {"Loader", "XPMenu"}) {
    SCOPED_TRACE(name);
    load(name);
    const std::size_t from = now();
    run(1.5);
    EXPECT_TRUE(audio->isPlaying("MenuMusic"));
    EXPECT_GT(rmsOf({out->samples.begin() + static_cast<std::ptrdiff_t>(from), out->samples.end()}), 0.02f) << "heard";
  }
}

TEST_F(MenuSoundTest, TheLoadersMusicGoesOnIntoTheMenuAndStopsForTheLevel) {
  load("Loader");
  run(0.5);
  const VoiceId voice = audio->eventVoices("MenuMusic").front().id;
  run(2.5);  // the loader loads the menu after 2 s
  ASSERT_EQ(scene(), "XPMenu");
  ASSERT_EQ(audio->eventVoices("MenuMusic").size(), 1u);
  EXPECT_EQ(audio->eventVoices("MenuMusic").front().id, voice) << "one piece, not started again";
  EXPECT_GT(audio->eventVoices("MenuMusic").front().clipSeconds(), 2.5);
  // Into a game: the loader again, then the level, which has music of its own.
  XPSettings::CurrentLevelToLoad = "BuildLevel1";
  load("Loader");
  EXPECT_EQ(audio->eventVoices("MenuMusic").front().id, voice);
  run(3);
  ASSERT_EQ(scene(), "BuildLevel1");
  run(0.5);
  EXPECT_FALSE(audio->isPlaying("MenuMusic"));
  EXPECT_TRUE(audio->eventVoices("MenuMusic").empty());
}

TEST_F(MenuSoundTest, TheMusicSliderIsHeardFromTheNextFrame) {
  load("XPMenu");
  ASSERT_TRUE(click("SettingsButton"));
  on<Slider>("MusicSlider").setValue(1.f);
  run(0.5);
  auto levelOver = [&](double seconds) {
    const std::size_t from = now();
    run(seconds);
    return rmsOf({out->samples.begin() + static_cast<std::ptrdiff_t>(from), out->samples.end()});
  };
  const float full = levelOver(3);
  ASSERT_GT(full, 0.02f);
  on<Slider>("MusicSlider").setValue(0.25f);
  frames(1);
  EXPECT_NEAR(levelOver(3) / full, 0.25f, 0.06f);
  on<Slider>("MusicSlider").setValue(0.f);
  frames(1);
  EXPECT_LT(levelOver(0.5), 1e-4f) << "music off is silence";
}

TEST_F(MenuSoundTest, EveryPressOfAButtonOrAToggleClicksAtTheEffectsVolume) {
  load("XPMenu");
  ConfigurationDirector::Audio::setMusicVolume(0.f);  // the click alone
  struct Case {
    const char* what;
    std::function<bool()> pressIt;
  } cases[] = {
      {"a button by the mouse", [&] { return press("SettingsButton"); }},
      {"a toggle by name", [&] { return click("GraphicsToggle"); }},
      {"a button by the back key", [&] {
         key(Key::Escape);  // the settings panel's close button
         return true;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_GT(clickLevel(c.pressIt), 0.03f) << "heard";
  }
  ConfigurationDirector::Audio::setSFXVolume(1.f);
  const float full = clickLevel([&] { return click("SettingsButton"); });
  ConfigurationDirector::Audio::setSFXVolume(0.5f);
  const float half = clickLevel([&] { return click("SettingsCloseButton"); });
  EXPECT_NEAR(half / full, 0.5f, 0.03f) << "half the effects volume, half as loud";
  // A press the button refuses makes no sound.
  run(0.5);
  on<Button>("SettingsButton").interactable = false;
  const std::size_t at = now();
  EXPECT_FALSE(click("SettingsButton"));
  frames(3);
  EXPECT_LT(loudestSince(at), 1e-4f);
}

}  // namespace
}  // namespace hf::test
