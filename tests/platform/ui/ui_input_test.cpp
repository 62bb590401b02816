// The pointer on the widgets: which one is on top, what blocks, clicks, drags, typing, clicks by name.
#include <gtest/gtest.h>

#include <map>

#include "ui_fixture.h"

namespace hf::test {
namespace {

// Presses, drags, types and clicks by name on widgets placed at known canvas points, then checks
// what was clicked or changed. The fixture's buttons log their names in one shared list, so a test
// reads both which button fired and in what order. Tests hand screen positions straight to the
// UiSystem and see the result at once; only the test that installs ScriptedInput runs frames, so
// that the system fetches its input itself.
class UiInputTest : public UiTest {
 protected:
  void SetUp() override { canvas = &makeCanvas(); }
  Button& button(SceneObject& parent, const std::string& name, Vec2 corner, Vec2 size = {100, 100}) {
    Button& b = boxAt<Button>(parent, name, corner, size);
    // The listener keeps its own copy of the name, because the click comes long after this call's
    // argument is gone.
    b.onClick.addListener([this, name](const Value&) { clicks.push_back(name); });
    return b;
  }
  // A press and release at one canvas point.
  Component* tap(Vec2 unit) {
    // The result is the control that took the click, or null when the press and release worked
    // none.
    const Vec2 p = pointerAt(*canvas, unit);
    ui->pointerDown(p);
    return ui->pointerUp(p);
  }
  Canvas* canvas = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(UiInputTest, TheWidgetLaterInTheHierarchyIsOnTopAndTakesTheClick) {
  // Under spans 0 to 100 on both axes and Over 50 to 150, so (75, 75) lies in both and (25, 25) in
  // Under alone.
  button(canvas->object(), "Under", {0, 0});
  Button& over = button(canvas->object(), "Over", {50, 50});
  EXPECT_EQ(tap({75, 75}), &over);
  tap({25, 25});
  tap({500, 500});  // nothing there
  EXPECT_EQ(clicks, (std::vector<std::string>{"Over", "Under"}));
}

TEST_F(UiInputTest, WhatCoversAControlDecidesWhetherItCanBePressed) {
  struct Case {
    const char* what;
    void (*cover)(SceneObject& coverObject, Image& coverImage);
    bool underClicked;
  };
  const Case cases[] = {
      {"an image on top blocks", [](SceneObject&, Image&) {}, false},
      {"not a raycast target", [](SceneObject&, Image& i) { i.raycastTarget = false; }, true},
      {"its group lets the pointer through",
       [](SceneObject& o, Image&) { o.addComponent<CanvasGroup>()->blocksRaycasts = false; }, true},
      {"its group faded out", [](SceneObject& o, Image&) { o.addComponent<CanvasGroup>()->alpha = 0.f; }, true},
      {"its object inactive", [](SceneObject& o, Image&) { o.setActive(false); }, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    clicks.clear();
    SceneObject& area = child(canvas->object(), k.what);
    button(area, "Under", {0, 0});
    SceneObject& cover = child(area, "Cover");
    // The picture is later in the hierarchy than the button and larger, so it covers it whole. It
    // hangs below the cover object, which lets a case act on it through a group or the active
    // state of its parent.
    Image& image = boxAt<Image>(cover, "Picture", {0, 0}, {200, 200});
    k.cover(cover, image);
    tap({50, 50});
    EXPECT_EQ(clicks.size(), k.underClicked ? 1u : 0u);
    area.setActive(false);
  }
}

TEST_F(UiInputTest, AControlThatCannotBeWorkedStillCoversWhatIsBeneath) {
  button(canvas->object(), "Under", {0, 0});
  Button& over = button(canvas->object(), "Over", {0, 0});
  over.interactable = false;
  // The press stops at Over, which refuses it, and is not passed down to Under.
  EXPECT_EQ(tap({50, 50}), nullptr);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(UiInputTest, APressOnALabelGoesToTheButtonItBelongsTo) {
  Button& b = button(canvas->object(), "Play", {100, 100}, {200, 80});
  widget<Label>(b.object(), "Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 40});
  // The button spans (100, 100) to (300, 180), so its centred label lies around (200, 140). The
  // raycast reports the label itself; the press then goes up from it to the button.
  EXPECT_EQ(ui->raycast(pointerAt(*canvas, {200, 140}))->object().name(), "Text");
  EXPECT_EQ(tap({200, 140}), &b);
}

TEST_F(UiInputTest, CanvasesOfHigherSortOrderAreOnTop) {
  Canvas& popup = makeCanvas("Popup", 5);
  Canvas& hud = makeCanvas("Hud", 0);  // later in the scene, but lower
  button(hud.object(), "HudButton", {0, 0});
  button(popup.object(), "PopupButton", {0, 0});
  tap({50, 50});
  EXPECT_EQ(clicks, (std::vector<std::string>{"PopupButton"}));
}

TEST_F(UiInputTest, ReleasingAwayFromThePressedControlClicksNothing) {
  button(canvas->object(), "A", {0, 0});
  button(canvas->object(), "B", {200, 0});
  // A ends at x = 100 and B starts at 200. The release lands on B, which never had the press, so
  // neither of them fires.
  ui->pointerDown(pointerAt(*canvas, {50, 50}));
  EXPECT_EQ(ui->pointerUp(pointerAt(*canvas, {250, 50})), nullptr);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(UiInputTest, PointerPixelsFollowTheScreenTheUiIsTold) {
  ui->setScreenSize({1920, 1080});  // 1.5 pixels a unit
  button(canvas->object(), "Corner", {0, 0});
  // Pixel rows count down from the top while canvas units count up from the bottom: 50 units are
  // 75 pixels, hence row 1080 - 75 = 1005.
  ui->pointerDown({75, 1080 - 75});  // canvas (50, 50)
  ui->pointerUp({75, 1080 - 75});
  ui->pointerDown({200, 1080 - 200});  // canvas (133, 133): outside
  ui->pointerUp({200, 1080 - 200});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Corner"}));
}

TEST_F(UiInputTest, TogglesFlipAndSlidersFollowTheDrag) {
  Toggle& t = boxAt<Toggle>(canvas->object(), "Sound", {0, 0}, {50, 50});
  EXPECT_EQ(tap({25, 25}), &t);
  EXPECT_TRUE(t.isOn());
  // The bar runs from x = 100 to 300, so a pointer at x gives (x - 100) / 200: 0.25 at 150 and
  // 0.75 at 250. The height of the pointer does not matter once the bar is held.
  Slider& s = boxAt<Slider>(canvas->object(), "Volume", {100, 300}, {200, 20});
  s.interactable = true;
  ui->pointerDown(pointerAt(*canvas, {150, 310}));
  EXPECT_FLOAT_EQ(s.normalized(), 0.25f);
  ui->pointerMove(pointerAt(*canvas, {250, 400}));  // held: the drag goes on off the bar
  EXPECT_FLOAT_EQ(s.normalized(), 0.75f);
  // The release is itself a last step of the drag: (400 - 100) / 200 = 1.5, held to 1.
  ui->pointerUp(pointerAt(*canvas, {400, 400}));
  EXPECT_FLOAT_EQ(s.normalized(), 1.f);
  ui->pointerMove(pointerAt(*canvas, {100, 310}));  // released: no more drag
  EXPECT_FLOAT_EQ(s.normalized(), 1.f);
  // A bar the player may not drag stays put.
  s.interactable = false;
  ui->pointerDown(pointerAt(*canvas, {150, 310}));
  ui->pointerUp(pointerAt(*canvas, {150, 310}));
  EXPECT_FLOAT_EQ(s.normalized(), 1.f);
}

TEST_F(UiInputTest, AClickedTextFieldTakesTypingUntilReturnOrAPressElsewhere) {
  TextField& f = boxAt<TextField>(canvas->object(), "Name", {0, 0}, {300, 40});
  std::vector<std::string> ended;
  f.onEndEdit.addListener([&](const Value& v) { ended.push_back(std::get<std::string>(v)); });
  ui->typeText("lost");  // nothing focused
  EXPECT_EQ(tap({10, 10}), &f);
  EXPECT_EQ(ui->focusedField(), &f);
  // Backspace takes the x away and Return ends the edit, so the listener receives "Re". The "lost"
  // typed before the focus is not in it.
  ui->typeText("Rex");
  ui->pressKey(Key::Backspace);
  ui->pressKey(Key::Return);
  EXPECT_EQ(ui->focusedField(), nullptr);
  tap({10, 10});
  // A new edit goes on from the text the field already has, so this appends to "Re" and does not
  // replace it.
  ui->typeText("!");
  tap({600, 600});  // elsewhere
  EXPECT_EQ(ended, (std::vector<std::string>{"Re", "Re!"}));
  EXPECT_EQ(f.text, "Re!");
}

TEST_F(UiInputTest, ClickByNameFindsTheActiveControlOfThatName) {
  SceneObject& menu = child(canvas->object(), "Menu");
  widget<Label>(menu, "StartButton", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10});  // a label that shares the name
  button(menu, "StartButton", {0, 0});
  Toggle& t = boxAt<Toggle>(menu, "Music", {0, 0}, {10, 10});
  // This button lies over StartButton and Music and would stop a pointer there, yet both are still
  // clicked by name below. Being covered does not rule a control out when no namesake is better
  // placed.
  Button& locked = button(menu, "Locked", {0, 0});
  locked.interactable = false;
  button(menu, "Hidden", {0, 0}).object().setActive(false);

  struct Case {
    const char* name;
    bool clicked;
    const char* logged;
  };
  const Case cases[] = {
      {"StartButton", true, nullptr},
      {"Canvas/Menu/StartButton", false, "has neither a button nor a toggle"},  // the path names the label
      {"Music", true, nullptr},
      {"Locked", false, "is not interactable"},
      {"Hidden", false, "no active object named \"Hidden\""},
      {"Nowhere", false, "no active object named \"Nowhere\""},
      {"Menu", false, "has neither a button nor a toggle"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Without this, a message left by an earlier case could satisfy the check of a later one.
    engine.log().clear();
    EXPECT_EQ(clickByName(engine, k.name), k.clicked);
    if (k.logged) {
      EXPECT_TRUE(engine.log().contains(k.logged));
    }
  }
  // Music took its click too, but a toggle has no listener here, so its state shows it instead.
  EXPECT_EQ(clicks, (std::vector<std::string>{"StartButton"}));
  EXPECT_TRUE(t.isOn());
}

TEST_F(UiInputTest, APressAtTheReportedCentreOfANamedControlClicksIt) {
  SceneObject& menu = child(canvas->object(), "Menu");
  widget<Label>(menu, "Play", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10});  // a label that shares the name
  // Play's centre is (360, 60) and Quit's (360, 120). The label of the same name sits elsewhere,
  // so reporting its centre would make the press below miss the button.
  button(menu, "Play", {300, 40}, {120, 40});
  button(menu, "Quit", {300, 100}, {120, 40});
  for (const char* name : {"Play", "Quit"}) {
    SCOPED_TRACE(name);
    clicks.clear();
    const std::optional<Vec2> at = controlScreenCenter(engine, name);
    ASSERT_TRUE(at);
    // The centre comes back in screen pixels, so it goes to the pointer without pointerAt.
    ui->pointerDown(*at);
    ui->pointerUp(*at);
    EXPECT_EQ(clicks, (std::vector<std::string>{name}));
  }
  EXPECT_FALSE(controlScreenCenter(engine, "Nowhere"));
  EXPECT_FALSE(controlScreenCenter(engine, "Menu")) << "an object without a widget has no place on the screen";

  // Not while a press would not reach it.
  SceneObject& panel = child(canvas->object(), "Panel");
  Button& resume = button(panel, "Resume", {300, 200}, {120, 40});
  // The group sits on the panel, so its fading reaches the button through the parent.
  CanvasGroup* group = panel.addComponent<CanvasGroup>();
  group->alpha = 0.f;
  EXPECT_FALSE(controlScreenCenter(engine, "Resume")) << "faded out";
  group->alpha = 1.f;
  EXPECT_TRUE(controlScreenCenter(engine, "Resume"));
  resume.interactable = false;
  EXPECT_FALSE(controlScreenCenter(engine, "Resume")) << "not interactable";
  resume.interactable = true;
  Image& stick = boxAt<Image>(canvas->object(), "Stick", {20, 20}, {100, 100});
  const std::optional<Vec2> stickAt = controlScreenCenter(engine, "Stick");
  ASSERT_TRUE(stickAt) << "a widget without a button, on top";
  EXPECT_EQ(ui->raycast(*stickAt), &stick);
  // The popup spans (0, 0) to (600, 400) and so takes in both centres, Resume's at (360, 220) and
  // Stick's at (70, 70).
  boxAt<Image>(canvas->object(), "Popup", {0, 0}, {600, 400});
  EXPECT_FALSE(controlScreenCenter(engine, "Resume")) << "covered";
  EXPECT_FALSE(controlScreenCenter(engine, "Stick")) << "covered";
}

TEST_F(UiInputTest, OfTwoControlsOfOneNameTheOneAPressWouldReachIsTheOneClickedByName) {
  // Two alerts, the later over the earlier, each with its own "OK" in the same place.
  std::vector<std::string> closed;
  for (const char* alert : {"First", "Second"}) {
    SceneObject& a = child(canvas->object(), alert);
    boxAt<Image>(a, "Backdrop", {0, 0}, {600, 400});
    // Both buttons are interactable, so only the second alert's backdrop, which covers the first
    // "OK", decides between them.
    Button& ok = boxAt<Button>(a, "OK", {250, 150}, {100, 50});
    ok.onClick.addListener([&closed, alert](const Value&) { closed.push_back(alert); });
  }
  ASSERT_TRUE(controlScreenCenter(engine, "OK")) << "the one on top is there to press";
  EXPECT_TRUE(clickByName(engine, "OK"));
  EXPECT_EQ(closed, (std::vector<std::string>{"Second"}));
  engine.find("Second")->setActive(false);  // closed: the one beneath shows
  ASSERT_TRUE(controlScreenCenter(engine, "OK"));
  EXPECT_TRUE(clickByName(engine, "OK"));
  EXPECT_EQ(closed, (std::vector<std::string>{"Second", "First"}));
}

// Pointers, keys and typed text as an input system reports them for one frame.
class ScriptedInput : public InputSystem {
 public:
  void pushEvent(const InputEvent&) override {}
  float getAxis(std::string_view) const override { return 0; }
  float getAxisRaw(std::string_view) const override { return 0; }
  bool getButton(std::string_view) const override { return false; }
  bool getButtonDown(std::string_view) const override { return false; }
  bool getButtonUp(std::string_view) const override { return false; }
  // A key counts as soon as it is in the map, whatever bool is stored with it, so a test lets go
  // of a key by erasing it.
  bool getKey(Key k) const override { return held.count(k) > 0; }
  bool getKeyDown(Key k) const override { return down.count(k) > 0; }
  bool getKeyUp(Key k) const override { return up.count(k) > 0; }
  Vec2 mousePosition() const override { return mouse; }
  std::vector<PointerState> pointers() const override { return fingers; }
  std::string typedText() const override { return typed; }
  // The mouse position is kept. Nothing calls this between frames, so whatever a test sets is
  // reported again in each frame until the test changes it.
  void clear() {
    held.clear(), down.clear(), up.clear(), fingers.clear(), typed.clear();
  }
  std::map<Key, bool> held, down, up;
  Vec2 mouse{0, 0};
  std::vector<PointerState> fingers;
  std::string typed;
};

TEST_F(UiInputTest, ClickByNameTakesTheFirstOfSeveralNamesakesThatCanBeClicked) {
  // The back buttons of three panels share one name; only the panel on show takes clicks.
  std::vector<std::string> panels;
  for (const char* panel : {"Creatures", "Shop", "Courses"}) {
    SceneObject& p = child(canvas->object(), panel);
    boxAt<Button>(p, "BackButton", {0, 0}, {10, 10}).onClick.addListener([&panels, panel](const Value&) {
      panels.push_back(panel);
    });
    // Shop is the middle one of the three, so taking simply the first or the last of the name
    // would fail here.
    p.addComponent<CanvasGroup>()->interactable = std::string(panel) == "Shop";
  }
  EXPECT_TRUE(clickByName(engine, "BackButton"));
  EXPECT_EQ(panels, (std::vector<std::string>{"Shop"}));
  engine.find("Canvas/Shop")->getComponent<CanvasGroup>()->interactable = false;
  engine.log().clear();
  EXPECT_FALSE(clickByName(engine, "BackButton"));  // none can: the first refuses and says so
  EXPECT_TRUE(engine.log().contains("is not interactable"));
  EXPECT_EQ(panels.size(), 1u);
}

TEST_F(UiInputTest, ThePointersAndTypingOfTheInputSystemAreReadEachFrame) {
  auto& input = engine.addSystem(std::make_unique<ScriptedInput>());
  button(canvas->object(), "Play", {0, 0});
  TextField& field = boxAt<TextField>(canvas->object(), "Name", {300, 0}, {200, 40});
  const Vec2 onPlay = pointerAt(*canvas, {50, 50}), onField = pointerAt(*canvas, {310, 10});
  // A finger holds Play while a second one taps the field: each press works on its own.
  input.fingers = {{1, onPlay, true, true, false}, {2, onField, false, true, true}};
  // The second finger's tap is over within this frame, while Play has only been pressed: its click
  // waits for the first finger to be released in the next one.
  frames(1);
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(ui->focusedField(), &field);
  input.fingers = {{1, onPlay, false, false, true}};
  frames(1);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
  EXPECT_EQ(ui->focusedField(), &field);  // that press began before the field took the focus
  input.clear();
  input.typed = "Rexy";
  // Typed text is applied before the key of the same frame: "Rexy" loses its y. The other way
  // round, Backspace would find an empty field and the y would stay.
  input.down[Key::Backspace] = true;
  frames(1);
  input.clear();
  input.down[Key::Return] = true;
  frames(1);
  EXPECT_EQ(field.text, "Rex");
  EXPECT_EQ(ui->focusedField(), nullptr);
  // Only the mouse button, no pointer list: still a click.
  input.clear();
  input.mouse = onPlay;
  // Press and release fall in the same frame, which still makes a whole click.
  input.down[Key::MouseLeft] = input.up[Key::MouseLeft] = true;
  frames(1);
  EXPECT_EQ(clicks.size(), 2u);
  // The scripted mouse still reports its press and release, so a further frame would click a third
  // time if the input were read.
  ui->setReadInput(false);
  frames(1);
  EXPECT_EQ(clicks.size(), 2u);
}

}  // namespace
}  // namespace hf::test
