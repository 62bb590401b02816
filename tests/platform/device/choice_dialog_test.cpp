// The choice dialog: an alert with the caller's buttons, reachable by their names; the first answer
// closes it and runs its action once, however often the buttons are clicked in that frame. Alerts
// and questions take the keyboard and the pad: Return or pad A presses the framed button, Escape or
// pad B closes an alert with its OK and a question with its way out, the newest alert first.
#include <gtest/gtest.h>

#include <functional>

#include "platform/device/alert_dialog.h"
#include "platform/input/standard_input.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "support/engine_fixture.h"

namespace hf::test {
namespace {

class ChoiceDialogTest : public EngineTest {
 protected:
  std::vector<std::string> answers;
  SceneObject& ask() {
    return showChoiceDialog(engine, "Question", "Yes or no?",
                            {{"YES", "YesButton", [this] { answers.push_back("yes"); }},
                             {"NO", "NoButton", [this] { answers.push_back("no"); }}});
  }
};

TEST_F(ChoiceDialogTest, EachAnswerClosesTheDialogAndIsHeardOnce) {
  for (const char* button : {"YesButton", "NoButton"}) {
    answers.clear();
    SceneObject& dialog = ask();
    EXPECT_EQ(dialog.findChild("Panel/YesButton/Text")->getComponent<Label>()->text, "YES");
    EXPECT_LT(dialog.findChild("Panel/YesButton")->getComponent<Button>()->offset.x,
              dialog.findChild("Panel/NoButton")->getComponent<Button>()->offset.x);
    EXPECT_TRUE(clickByName(engine, button));
    clickByName(engine, "YesButton");  // a second click in the same frame changes nothing
    clickByName(engine, "NoButton");
    frames(1);
    EXPECT_EQ(answers, (std::vector<std::string>{button == std::string("YesButton") ? "yes" : "no"}));
    EXPECT_EQ(engine.find("AlertDialog"), nullptr);
  }
}

class AlertKeysTest : public ChoiceDialogTest {
 protected:
  void SetUp() override {
    input = &engine.addSystem(std::make_unique<StandardInput>(engine));
    engine.addSystem(std::make_unique<UiSystem>(engine));
  }
  void key(Key k) { tap({InputEvent::Type::KeyDown, k, {}, 0.f, Vec2(0.f), 0}); }
  void pad(const char* b) { tap({InputEvent::Type::ButtonDown, Key::Unknown, b, 0.f, Vec2(0.f), 0}); }
  void tap(InputEvent e) {
    input->pushEvent(e);
    frames(1);
    e.type = e.type == InputEvent::Type::KeyDown ? InputEvent::Type::KeyUp : InputEvent::Type::ButtonUp;
    input->pushEvent(e);
    frames(1);
  }
  SceneObject& askWithWayOut() {
    return showChoiceDialog(engine, "Question", "Yes or no?",
                            {{"YES", "YesButton", [this] { answers.push_back("yes"); }},
                             {"NO", "NoButton", [this] { answers.push_back("no"); }, true}});
  }
  StandardInput* input = nullptr;
};

TEST_F(AlertKeysTest, AnAlertClosesByEscapeThePadAndReturnAsByItsOK) {
  const std::vector<std::pair<const char*, std::function<void()>>> ways = {
      {"Escape", [this] { key(Key::Escape); }},
      {"the back key", [this] { key(Key::AndroidBack); }},
      {"pad B", [this] { pad("pad B"); }},
      {"Return, which shows the frame first", [this] { key(Key::Return); key(Key::Return); }},
      {"pad A, which shows the frame first", [this] { pad("pad A"); pad("pad A"); }},
  };
  for (const auto& [how, press] : ways) {
    SCOPED_TRACE(how);
    showAlertDialog(engine, "HEY!", "Sorry Video Not Available please try again later");
    frames(1);
    press();
    frames(1);
    EXPECT_EQ(engine.find("AlertDialog"), nullptr);
  }
}

TEST_F(AlertKeysTest, AQuestionTakesTheFrameAndEscapeIsItsWayOut) {
  askWithWayOut();
  frames(1);
  key(Key::Down);
  const UiNavigation& nav = engine.system<UiSystem>()->navigation();
  ASSERT_TRUE(nav.focusVisible());
  EXPECT_EQ(nav.focus()->object().name(), "YesButton");
  key(Key::Right);
  EXPECT_EQ(nav.focus()->object().name(), "NoButton");
  key(Key::Left);
  key(Key::Return);
  askWithWayOut();
  frames(1);
  pad("pad B");
  frames(1);
  EXPECT_EQ(answers, (std::vector<std::string>{"yes", "no"}));
  EXPECT_EQ(engine.find("AlertDialog"), nullptr);
}

TEST_F(AlertKeysTest, StackedAlertsCloseNewestFirstOnePerPress) {
  showAlertDialog(engine, "Older", "one");
  showAlertDialog(engine, "Newer", "two");
  frames(1);
  key(Key::Escape);
  frames(1);
  ASSERT_EQ(engine.findObjectsOfType<AlertDialog>().size(), 1u);
  EXPECT_EQ(engine.findObjectOfType<AlertDialog>()->title, "Older");
  key(Key::Escape);
  frames(1);
  EXPECT_EQ(engine.find("AlertDialog"), nullptr);
}

}  // namespace
}  // namespace hf::test
