// The headless device: every call recorded, the same URL check as on a real machine, and the same
// in-game alert, which appears at once, never blocks the frames, and goes away on OK.
#include <gtest/gtest.h>

#include "backends/headless/recording_device.h"
#include "platform/device/alert_dialog.h"
#include "platform/ui/widgets.h"
#include "support/engine_fixture.h"

namespace hf::test {
namespace {

// Each test drives a headless device registered as a system of the fixture's engine, then checks
// two sides of every request: the entry left in the device's call list, and the effect on the
// engine, such as a log line, a dialog object or a quit request. Dialogs are looked up in the
// engine rather than through the device, and frames are stepped by hand, so a test decides when a
// closed dialog has to be gone.
class RecordingDeviceTest : public EngineTest {
 protected:
  // The engine belongs to the base fixture, so it exists before this initializer runs; the engine
  // then owns the device and the tests only borrow it.
  RecordingDevice& device = engine.addSystem(std::make_unique<RecordingDevice>(engine));

  std::string labelText(SceneObject& alert, const char* path) {
    // A missing object or label yields a marker text, so a wrong path fails the comparison instead
    // of dereferencing null.
    SceneObject* o = alert.findChild(path);
    Label* l = o ? o->getComponent<Label>() : nullptr;
    return l ? l->text : "<missing>";
  }
};

TEST_F(RecordingDeviceTest, OpensCheckedUrlsAndRefusesOthersWithOneWarningEach) {
  EXPECT_TRUE(device.openUrl("https://example.com/store"));
  EXPECT_FALSE(device.openUrl("file:///home/player/secret"));
  EXPECT_FALSE(device.openUrl("javascript:alert(1)"));
  EXPECT_EQ(device.openedUrls(), (std::vector<std::string>{"https://example.com/store"}));
  // Refused addresses are recorded too: three calls, but one opened URL.
  ASSERT_EQ(device.calls().size(), 3u);
  for (const auto& c : device.calls()) EXPECT_EQ(c.what, "openUrl");
  EXPECT_EQ(device.calls()[1].a, "file:///home/player/secret");
  int warnings = 0;
  for (const auto& line : engine.log().lines()) warnings += line.find("not opening") != std::string::npos;
  EXPECT_EQ(warnings, 2);
}

TEST_F(RecordingDeviceTest, AlertIsAnInGameDialogThatOkTakesAwayWithoutBlockingFrames) {
  device.showAlert("Thanks!", "You earned 100 coins.");
  ASSERT_EQ(device.calls().size(), 1u);
  EXPECT_EQ(device.calls()[0].what, "alert");
  EXPECT_EQ(device.calls()[0].a, "Thanks!");
  EXPECT_EQ(device.calls()[0].b, "You earned 100 coins.");

  SceneObject* alert = engine.find("AlertDialog");
  ASSERT_NE(alert, nullptr);
  EXPECT_NE(alert->getComponent<Canvas>(), nullptr);
  EXPECT_NE(alert->findChild("Panel")->getComponent<Image>(), nullptr);
  EXPECT_EQ(labelText(*alert, "Panel/Title"), "Thanks!");
  EXPECT_EQ(labelText(*alert, "Panel/Message"), "You earned 100 coins.");
  EXPECT_EQ(labelText(*alert, "Panel/OK/Text"), "OK");

  // A count of exactly 3 also shows that raising the alert ran no frame of its own.
  frames(3);  // the game goes on under it
  EXPECT_EQ(engine.time().frameCount(), 3u);
  ASSERT_NE(engine.find("AlertDialog"), nullptr);

  Button* ok = alert->findChild("Panel/OK")->getComponent<Button>();
  ASSERT_NE(ok, nullptr);
  EXPECT_TRUE(ok->click());
  // The click is only required to have removed the dialog once a frame has run; alert and ok must
  // not be used after this.
  frames(1);
  EXPECT_EQ(engine.find("AlertDialog"), nullptr);
}

TEST_F(RecordingDeviceTest, AlertsStackNewestOnTopAndSurviveASceneChange) {
  engine.scenes().addSceneText("A", R"({"objects": [{"name": "Thing"}]})");
  engine.scenes().addSceneText("B", R"({"objects": []})");
  ASSERT_TRUE(engine.scenes().loadNow("A"));
  device.showAlert("One", "first");
  device.showAlert("Two", "second");
  auto dialogs = engine.findObjectsOfType<AlertDialog>();
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_LT(dialogs[0]->getComponent<Canvas>()->sortOrder, dialogs[1]->getComponent<Canvas>()->sortOrder);
  // Thing disappearing proves that the scene really was replaced, so the two surviving alerts mean
  // something.
  ASSERT_TRUE(engine.scenes().loadNow("B"));
  EXPECT_EQ(engine.findObjectsOfType<AlertDialog>().size(), 2u);
  EXPECT_EQ(engine.find("Thing"), nullptr);
}

TEST_F(RecordingDeviceTest, StoreReviewShowsAnAlertSayingSoAndQuitAsksTheEngine) {
  device.setReviewPrompt("Enjoying the test?", "Please rate it.");
  device.requestStoreReview();
  AlertDialog* review = engine.findObjectOfType<AlertDialog>();
  ASSERT_NE(review, nullptr);
  EXPECT_EQ(review->title, "Enjoying the test?");
  EXPECT_NE(review->message.find("rate"), std::string::npos);
  EXPECT_FALSE(engine.quitRequested());
  device.quit();
  EXPECT_TRUE(engine.quitRequested());
  // Two entries: neither setting the prompt nor the alert shown for the review adds a call of its
  // own.
  ASSERT_EQ(device.calls().size(), 2u);
  EXPECT_EQ(device.calls()[0].what, "storeReview");
  EXPECT_EQ(device.calls()[1].what, "quit");
}

}  // namespace
}  // namespace hf::test
