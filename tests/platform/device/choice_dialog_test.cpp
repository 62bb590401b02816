// The choice dialog: an alert with the caller's buttons, reachable by their names; the first answer
// closes it and runs its action once, however often the buttons are clicked in that frame.
#include <gtest/gtest.h>

#include "platform/device/alert_dialog.h"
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

}  // namespace
}  // namespace hf::test
