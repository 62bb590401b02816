// Panel fades and the small menu components: the opacities a fade in and out reach and when the
// widgets go off, children left alone while inactive, the quit button (none on phones) and the timed
// scene load.
#include <gtest/gtest.h>

#include "menus/menu_fixture.h"
#include "menus/xp_fade.h"

namespace hf::test {
namespace {

class XPFadeTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    SceneObject& canvas = engine.createObject("Canvas");
    canvas.addComponent<Canvas>();
    panel = &engine.createObject("Panel", &canvas);
    fade = panel->addComponent<XPFade>();
    bg = engine.createObject("BG", panel).addComponent<Image>();
    SceneObject& b = engine.createObject("OkButton", panel);
    face = b.addComponent<Image>();
    button = b.addComponent<Button>();
    text = engine.createObject("Text", panel).addComponent<Label>();
    SceneObject& hidden = engine.createObject("Hidden", panel);
    hiddenLabel = hidden.addComponent<Label>();
    hidden.setActive(false);
    hiddenLabel->color.a = 0.5f;
    frames(1);
  }
  SceneObject* panel = nullptr;
  XPFade* fade = nullptr;
  Image* bg = nullptr;
  Image* face = nullptr;
  Button* button = nullptr;
  Label* text = nullptr;
  Label* hiddenLabel = nullptr;
};

TEST_F(XPFadeTest, FadingInStartsFromNothingAndEndsAtEachGraphicsOwnOpacity) {
  XPFade::SetOff(*text);
  fade->DoFadeIn(0.9f);
  for (UiElement* g : std::initializer_list<UiElement*>{bg, face, button, text}) {
    EXPECT_TRUE(g->enabled());
    EXPECT_FLOAT_EQ(g->color.a, 0.f);
  }
  run(0.65);
  EXPECT_NEAR(text->color.a, 0.45f, 0.05f);  // half way through the 1.3 s
  run(0.7);
  EXPECT_FLOAT_EQ(bg->color.a, 0.2f);
  EXPECT_FLOAT_EQ(face->color.a, 0.7f);
  EXPECT_FLOAT_EQ(button->color.a, 0.7f);
  EXPECT_FLOAT_EQ(text->color.a, 0.9f);
  EXPECT_FLOAT_EQ(hiddenLabel->color.a, 0.5f);  // an inactive child is left alone
}

TEST_F(XPFadeTest, FadingOutStartsFromFullAndSwitchesEachGraphicOffAtTheEnd) {
  fade->DoFadeOut(0.f);
  EXPECT_FLOAT_EQ(bg->color.a, 0.2f);
  EXPECT_FLOAT_EQ(face->color.a, 1.f);
  EXPECT_FLOAT_EQ(text->color.a, 1.f);
  EXPECT_TRUE(button->canClick());  // still there while it fades
  run(1.2);
  EXPECT_TRUE(text->enabled());
  run(0.2);
  for (UiElement* g : std::initializer_list<UiElement*>{bg, face, button, text}) {
    EXPECT_FALSE(g->enabled());
    EXPECT_FLOAT_EQ(g->color.a, 0.f);
  }
  EXPECT_FALSE(button->canClick());  // a faded-out panel takes no presses
  EXPECT_TRUE(hiddenLabel->enabled());

  // Shown again while it fades out: the fade in takes over, and the old fade's end switches nothing off.
  fade->DoFadeOut(0.f);
  run(0.5);
  fade->DoFadeIn(1.f);
  run(1.4);
  EXPECT_TRUE(text->enabled());
  EXPECT_FLOAT_EQ(text->color.a, 1.f);
}

TEST_F(MenuTest, TheQuitButtonQuitsOnTheDesktopAndIsNotThereOnPhones) {
  for (Platform p : {Platform::Desktop, Platform::MacOS, Platform::Android, Platform::IOS}) {
    SCOPED_TRACE(static_cast<int>(p));
    input->setPlatform(p);
    SceneObject& o = engine.createObject("QuitButton");
    auto* quit = o.addComponent<ApplicationManager>();
    frames(1);
    const bool phone = p == Platform::Android || p == Platform::IOS;
    EXPECT_EQ(engine.find("QuitButton") != nullptr, !phone);
    if (phone) continue;
    const std::size_t before = device->calls().size();
    quit->Quit();
    ASSERT_EQ(device->calls().size(), before + 1);
    EXPECT_EQ(device->calls().back().what, "quit");
    engine.destroyImmediate(o);
  }
}

TEST_F(MenuTest, LoadSceneLoadsTheSceneNamedTwoASecondAfterItsSceneStarts) {
  engine.scenes().addSceneText("2", R"({"objects": [{"name": "Two"}]})");
  load("BuildLevel1");
  engine.time().setTimeScale(1.f);
  engine.createObject("Timer").addComponent<LoadScene>();
  run(0.9);
  EXPECT_EQ(scene(), "BuildLevel1");
  run(0.2);
  EXPECT_EQ(scene(), "2");
}

}  // namespace
}  // namespace hf::test
