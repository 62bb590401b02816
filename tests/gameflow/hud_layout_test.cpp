// The level's canvas laid out on phone screens as a phone shows it: every text of the HUD, the
// on-screen controls and the start, pause, info and level-up panels is at least 14 pixels tall, the
// on-screen buttons (the pause button with them) keep 48 pixels between each other, and the level's
// label keeps clear of its bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gameflow/level_fixture.h"
#include "platform/input/on_screen_controls.h"
#include "platform/input/standard_input.h"
#include "support/phone_layout.h"

namespace hf::test {
namespace {


class HudLayoutTest : public LevelTest, public testing::WithParamInterface<Vec2> {
 protected:
  StandardInput* input = nullptr;
  UiSystem* ui = nullptr;

  void SetUp() override {
    input = &engine.addSystem(std::make_unique<StandardInput>(engine));
    ui = &engine.addSystem(std::make_unique<UiSystem>(engine));
    LevelTest::SetUp();
    input->setPlatform(Platform::Android);
    ui->setScreenSize(GetParam());
  }
  float pixelsPerUnit() { return object("Canvas").getComponent<Canvas>()->scaleFor(GetParam()); }
  Vec4 pixelRect(const UiElement& e) { return e.canvasRect() * pixelsPerUnit(); }
  // Every component of a type under the objects at these paths, active or not.
  template <class T>
  std::vector<T*> under(const std::vector<std::string>& roots) {
    std::vector<T*> out;
    for (const std::string& r : roots) {
      std::vector<T*> found = object(r).getComponentsInChildren<T>(true);
      out.insert(out.end(), found.begin(), found.end());
    }
    return out;
  }
};

TEST_P(HudLayoutTest, EveryTextOfPlayIsAtLeastFourteenPixelsTall) {
  loadLevel();
  const std::vector<Label*> labels =
      under<Label>({"Canvas/HUD", "Canvas/Controls", "Canvas/StartPanel", "Canvas/PausePanel", "Canvas/InfoPanel",
                    "Canvas/LevelUpPanel", "Canvas/LabelInfo", "Canvas/LabelInfo2"});
  ASSERT_GE(labels.size(), 20u);
  for (const Label* l : labels) {
    const float tall = l->fontSize * l->canvasScale().y * pixelsPerUnit();
    EXPECT_GE(tall, kLeastTextPixels) << l->object().path() << " \"" << l->text << "\"";
  }
}

TEST_P(HudLayoutTest, TheOnScreenButtonsKeepAFingersWidthApartAndTheLevelLabelClearOfItsBar) {
  loadLevel();
  gm().StartGame();
  run(0.2);
  ASSERT_TRUE(object("Canvas/Controls").activeInHierarchy()) << "a phone shows its controls in play";
  object("Canvas/Controls/PoisonButton").setActive(true);  // as from level 3
  struct Named {
    std::string path;
    Vec4 rect;
  };
  std::vector<Named> buttons;
  for (const OnScreenControl* c : under<OnScreenControl>({"Canvas/Controls"}))
    buttons.push_back({c->object().path(), pixelRect(*c)});
  buttons.push_back({"Canvas/HUD/PauseButton", pixelRect(*object("Canvas/HUD/PauseButton").getComponent<Button>())});
  ASSERT_EQ(buttons.size(), 8u) << "the joystick, six buttons and the pause button";
  const Vec2 screen = GetParam();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const Vec4& r = buttons[i].rect;
    EXPECT_TRUE(r.x >= 0.f && r.y >= 0.f && r.x + r.z <= screen.x && r.y + r.w <= screen.y) << buttons[i].path << " on screen";
    for (std::size_t j = i + 1; j < buttons.size(); ++j)
      EXPECT_GE(gapBetween(r, buttons[j].rect), kLeastButtonGapPixels) << buttons[i].path << " and " << buttons[j].path;
  }

  const Vec4 label = pixelRect(*object("Canvas/HUD/Level/LevelLabel").getComponent<Label>());
  const Vec4 bar = pixelRect(*object("Canvas/HUD/Level").getComponent<Slider>());
  const Vec4 health = pixelRect(*object("Canvas/HUD/HealthSlider").getComponent<Slider>());
  EXPECT_GE(label.x - (bar.x + bar.z), 8.f) << "the level label starts clear of its bar's end";
  EXPECT_GT(gapBetween(label, health), 0.f) << "and of the health bar";
}

INSTANTIATE_TEST_SUITE_P(PhoneScreens, HudLayoutTest, testing::Values(Vec2(800.f, 360.f), Vec2(844.f, 390.f)),
                         [](const testing::TestParamInfo<Vec2>& p) {
                           return std::to_string(static_cast<int>(p.param.x)) + "x" + std::to_string(static_cast<int>(p.param.y));
                         });

}  // namespace
}  // namespace hf::test
