// Buttons, toggles, sliders, progress bars and text fields: when they fire and with what.
#include <gtest/gtest.h>

#include <functional>

#include "ui_fixture.h"

namespace hf::test {
namespace {

// Checks the controls' rules for accepting input and for raising events. The tests drive widgets
// through direct calls such as click, setValue and type, not through pointer or key input, and
// listeners or a probe component record what the events deliver. Comparing the whole record at the
// end catches surplus events as well as missing ones. The last two tests build the same kinds of
// widget from scene text, with targets and methods bound by name.
class ControlsTest : public UiTest {
 public:  // the case tables below reach into the fixture
  void SetUp() override {
    canvas = &makeCanvas();
    panel = &child(canvas->object(), "Panel");
    group = panel->addComponent<CanvasGroup>();
  }
  Canvas* canvas = nullptr;
  SceneObject* panel = nullptr;
  CanvasGroup* group = nullptr;
};

TEST_F(ControlsTest, AButtonFiresOnlyWhenItAndEverythingAboveItCanBeWorked) {
  struct Case {
    const char* what;
    std::function<void(Button&, ControlsTest&)> setUp;
    bool fires;
  };
  const Case cases[] = {
      {"plain", [](Button&, ControlsTest&) {}, true},
      {"not interactable", [](Button& b, ControlsTest&) { b.interactable = false; }, false},
      {"inactive object", [](Button& b, ControlsTest&) { b.object().setActive(false); }, false},
      {"inactive parent", [](Button&, ControlsTest& t) { t.panel->setActive(false); }, false},
      {"component disabled", [](Button& b, ControlsTest&) { b.setEnabled(false); }, false},
      {"group not interactable", [](Button&, ControlsTest& t) { t.group->interactable = false; }, false},
      {"group faded out", [](Button&, ControlsTest& t) { t.group->alpha = 0.f; }, false},
      {"group lets the pointer through", [](Button&, ControlsTest& t) { t.group->blocksRaycasts = false; }, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The panel and group outlive a row, so what the previous row switched off is put back before
    // the next button is made. The button itself is new in each row.
    panel->setActive(true);
    group->alpha = 1.f;
    group->interactable = group->blocksRaycasts = true;
    Button& b = widget<Button>(*panel, k.what, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10});
    int fired = 0;
    b.onClick.addListener([&](const Value&) { ++fired; });
    k.setUp(b, *this);
    // The return value and the listener count are checked apart, so a click that reports success
    // without raising the event fails. Raycast blocking does not matter here because click() is
    // called directly, with no pointer to let through.
    EXPECT_EQ(b.click(), k.fires);
    EXPECT_EQ(fired, k.fires ? 1 : 0);
  }
}

TEST_F(ControlsTest, AToggleTellsItsNewValueOnlyWhenItChanges) {
  Toggle& t = widget<Toggle>(*panel, "Toggle", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10});
  UiProbe* probe = engine.createObject("Probe").addComponent<UiProbe>();
  t.onValueChanged.addBinding({&probe->object(), "", "Flag", {}, "Probe"});
  EXPECT_TRUE(t.click());
  EXPECT_TRUE(t.isOn());
  t.setIsOn(true);  // no change: no event
  // This silent switch to off makes the next click turn the toggle on again, which is why the
  // record holds true twice in a row.
  t.setIsOnWithoutNotify(false);
  EXPECT_TRUE(t.click());
  t.setIsOn(false);
  EXPECT_EQ(probe->flags, (std::vector<bool>{true, true, false}));
  t.interactable = false;
  EXPECT_FALSE(t.click());
  // The refused click must leave the value alone as well as return false.
  EXPECT_FALSE(t.isOn());
}

TEST_F(ControlsTest, ASliderClampsItsValueAndTellsOnlyRealChanges) {
  Slider& s = widget<Slider>(*panel, "Slider", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 10});
  s.minValue = 0.f;
  s.maxValue = 10.f;
  std::vector<float> told;
  s.onValueChanged.addListener([&](const Value& v) { told.push_back(std::get<float>(v)); });
  struct Case {
    float set, value, normalized;
  };
  // The rows run in order on one slider, and change is judged after clamping. Setting 12 stores 10
  // and is told; setting 11 also clamps to 10, so nothing is told. The repeated 5 is silent for
  // the same reason.
  const Case cases[] = {{5, 5, 0.5f}, {5, 5, 0.5f}, {12, 10, 1}, {11, 10, 1}, {-3, 0, 0}, {2.5f, 2.5f, 0.25f}};
  for (const Case& k : cases) {
    s.setValue(k.set);
    EXPECT_EQ(s.value(), k.value);
    EXPECT_FLOAT_EQ(s.normalized(), k.normalized);
  }
  EXPECT_EQ(told, (std::vector<float>{5, 10, 0, 2.5f}));
  s.setRange(0.f, 2.f);  // the value is pulled into the new range, and that is a change
  EXPECT_EQ(s.value(), 2.f);
  // The silent step to 1 matters: without it setNormalized(1) would find the value already at 2
  // and tell nothing. The two 2s at the end of the record come from setRange and from this call.
  s.setValueWithoutNotify(1.f);
  s.setNormalized(1.f);
  EXPECT_EQ(told, (std::vector<float>{5, 10, 0, 2.5f, 2, 2}));
  // A value that is not a number is refused: the old value stays and the log gets a message. It
  // would otherwise slip through clamping, since comparisons with it are false.
  s.setValue(std::nanf(""));
  EXPECT_EQ(s.value(), 2.f);
  EXPECT_TRUE(engine.log().contains("not a number"));
}

TEST_F(ControlsTest, ARangeSetByHandStillReadsClamped) {
  ProgressBar& bar = widget<ProgressBar>(*panel, "Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 10});
  // The maximum is raised before the value is set, so that 6 is stored in full and the later cut
  // to 3 has something to clamp.
  bar.maxValue = 6.f;
  bar.setValue(6.f);
  bar.maxValue = 3.f;  // as a shop sets a bar's maximum before easing its value
  // Writing the field runs no setter, so the clamp has to happen on reading: min(6, 3) = 3, and 3
  // of 3 is a normalized 1.
  EXPECT_EQ(bar.value(), 3.f);
  EXPECT_EQ(bar.normalized(), 1.f);
  EXPECT_FALSE(bar.canDrag());
}

TEST_F(ControlsTest, ATextFieldTakesTypingOnlyWhileFocusedWithinItsLimit) {
  TextField& f = widget<TextField>(*panel, "Name", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 30});
  f.characterLimit = 4;
  std::vector<std::string> ended;
  f.onEndEdit.addListener([&](const Value& v) { ended.push_back(std::get<std::string>(v)); });
  f.type("ab");
  EXPECT_EQ(f.text, "");  // not focused
  ASSERT_TRUE(f.beginEdit());
  f.type("h\xC3\xA9");  // "hé": two letters, three bytes
  // The limit counts letters, not bytes. Two are in, so both l's fit and the o is dropped;
  // counting bytes would have stopped after the first l.
  f.type("llo");        // only two more letters fit
  EXPECT_EQ(f.text, "h\xC3\xA9ll");
  f.backspace();
  f.backspace();
  // The first two calls took the l's. Removing a single byte here would leave half a letter and
  // invalid UTF-8.
  f.backspace();  // removes the whole two-byte letter
  EXPECT_EQ(f.text, "h");
  f.endEdit();
  f.endEdit();  // once
  // The event carries the text as it stood when editing ended, and the second endEdit adds
  // nothing.
  EXPECT_EQ(ended, (std::vector<std::string>{"h"}));
  f.interactable = false;
  EXPECT_FALSE(f.beginEdit());
}

TEST_F(ControlsTest, ScenesSetWidgetFieldsAndBindEventsToMethodsByName) {
  // Loading must both fill fields by name and link the events to the Manager's methods.
  engine.scenes().addSceneText("Menu", R"({"objects": [
    {"name": "Manager", "components": [{"type": "UiProbe"}]},
    {"name": "Canvas", "components": [{"type": "Canvas", "referenceSize": [800, 600]}], "children": [
      {"name": "StartButton", "components": [{"type": "Button", "anchor": [0, 0], "pivot": [0, 0],
        "size": [120, 40], "onClick": [{"target": "Manager", "method": "Hit"}]}]},
      {"name": "Music", "components": [{"type": "Slider", "minValue": 0, "maxValue": 2, "value": 1.5,
        "interactable": true, "onValueChanged": [{"target": "Manager", "method": "Took"}]}]},
      {"name": "Title", "components": [{"type": "Label", "text": "Hornfield", "alignment": "Left",
        "fontSize": 40}, {"type": "TextEffect", "entry": "Typewriter"}]},
      {"name": "Sound", "components": [{"type": "Toggle", "isOn": true}]},
      {"name": "Fade", "components": [{"type": "CanvasGroup", "alpha": 0.5},
        {"type": "TweenAlpha", "from": 0, "to": 1, "duration": 0.3, "ease": "Linear"}]}
    ]}]})");
  std::string error;
  ASSERT_TRUE(engine.scenes().loadNow("Menu", &error)) << error;
  UiProbe* manager = engine.find("Manager")->getComponent<UiProbe>();
  EXPECT_TRUE(clickByName(engine, "StartButton"));
  EXPECT_EQ(manager->hits, 1);
  Slider* music = engine.find("Music")->getComponent<Slider>();
  EXPECT_EQ(music->value(), 1.5f);
  music->setValue(0.5f);
  // The starting value of 1.5 came in without an event, so 0.5 is the only number recorded.
  EXPECT_EQ(manager->numbers, (std::vector<float>{0.5f}));
  Label* title = engine.find("Title")->getComponent<Label>();
  EXPECT_EQ(title->alignment, TextAlign::Left);
  EXPECT_EQ(title->fontSize, 40.f);
  EXPECT_TRUE(engine.find("Sound")->getComponent<Toggle>()->isOn());
  expectRect(engine.find("StartButton")->getComponent<Button>()->canvasRect(), {0, 0, 120, 40});
}

TEST_F(ControlsTest, AnUnknownChoiceNameIsReportedWithTheChoices) {
  engine.scenes().addSceneText("Bad", R"({"objects": [{"name": "L", "components": [
    {"type": "Label", "alignment": "Middle"}]}]})");
  std::string error;
  // A wrong choice name fails the load instead of falling back to a default, and the error text
  // lists the accepted names.
  EXPECT_FALSE(engine.scenes().loadNow("Bad", &error));
  EXPECT_NE(error.find("Left, Center, Right"), std::string::npos) << error;
}

}  // namespace
}  // namespace hf::test
