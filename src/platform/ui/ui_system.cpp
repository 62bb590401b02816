// Finds the widget under the pointer and hands presses, drags, clicks and typing to the controls.
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/render_components.h"
#include "platform/ui/floating_text.h"
#include "platform/ui/widgets.h"

namespace hf {

namespace {

// Widgets whose groups have faded them out completely do not catch the pointer: panels faded to 0
// and left active must not block the screen behind them.
constexpr float kFadedOut = 0.001f;

bool catchesPointer(const UiElement& e, const Vec2& p) {
  if (!e.raycastTarget || !e.enabled() || !e.effectiveBlocksRaycasts()) return false;
  if (const CanvasGroup* g = e.object().getComponentInParent<CanvasGroup>(); g && g->effectiveAlpha() <= kFadedOut)
    return false;
  return e.containsCanvasPoint(p);
}

void collectHits(const SceneObject& o, bool isRoot, const Vec2& p, UiElement*& top) {
  if (!o.activeInHierarchy() || o.destroyQueued()) return;
  if (!isRoot && o.getComponent<Canvas>()) return;  // a nested canvas is hit-tested as a canvas of its own
  for (auto* e : o.getComponents<UiElement>())
    if (catchesPointer(*e, p)) top = e;  // later in hierarchy order is drawn on top
  for (const auto& child : o.children()) collectHits(*child, false, p, top);
}

// The control on `o` that takes presses; `found` is set when there is one, even one that cannot
// take them now (then null comes back: it still stands in the way).
Component* controlOn(const SceneObject& o, bool& found) {
  for (const auto& c : o.components()) {
    Component* comp = c.get();
    bool ready = false;
    if (auto* b = comp->as<Button>()) ready = b->canClick();
    else if (auto* t = comp->as<Toggle>()) ready = t->canClick();
    else if (auto* f = comp->as<TextField>()) ready = f->canFocus();
    else if (auto* s = comp->as<Slider>(); s && s->interactable && !s->is<ProgressBar>())
      ready = s->canDrag();
    else continue;
    found = true;
    return ready ? comp : nullptr;
  }
  return nullptr;
}

void dragTo(Slider& s, const Vec2& screen) {
  const Canvas* canvas = s.canvas();
  if (!canvas || !s.canDrag()) return;
  const Vec2 p = canvas->screenToCanvas(screen, canvas->screenPixels());
  const Vec4 r = s.canvasRect();
  if (r.z > 0.f) s.setNormalized((p.x - r.x) / r.z);
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}

UiElement* UiSystem::raycast(Vec2 screen) {
  std::vector<Canvas*> canvases;
  for (Component* c : engine_.kinds().enabled<Canvas>().inSceneOrder()) canvases.push_back(static_cast<Canvas*>(c));
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  UiElement* top = nullptr;
  for (Canvas* c : canvases) collectHits(c->object(), true, c->screenToCanvas(screen, c->screenPixels()), top);
  return top;
}

Component* UiSystem::controlAt(Vec2 screen) {
  UiElement* hit = raycast(screen);
  if (!hit) return nullptr;
  for (const SceneObject* o = &hit->object(); o; o = o->parent()) {
    bool found = false;
    Component* c = controlOn(*o, found);
    if (found) return c;
    if (o->getComponent<Canvas>()) break;
  }
  return nullptr;
}

UiSystem::Press* UiSystem::pressOf(int pointer) {
  for (Press& p : presses_)
    if (p.pointer == pointer) return &p;
  return nullptr;
}

// The press of that pointer, taken off the list (an empty press when it has none).
UiSystem::Press UiSystem::takePress(int pointer) {
  Press out;
  for (auto it = presses_.begin(); it != presses_.end(); ++it)
    if (it->pointer == pointer) {
      out = std::move(*it);
      presses_.erase(it);
      break;
    }
  return out;
}

void UiSystem::pointerDown(Vec2 screen, int pointer) {
  takePress(pointer);  // a press whose release was missed
  Component* c = controlAt(screen);
  if (focused_ && c != focused_.get()) focus(nullptr);  // pressing elsewhere ends the edit
  if (auto* e = c ? c->as<UiElement>() : nullptr; e && nav_.onShow(*e)) nav_.setFocus(e, false);
  Press press{pointer, c, nullptr};
  if (auto* s = c ? c->as<Slider>() : nullptr) {
    press.slider = s;
    dragTo(*s, screen);
  }
  presses_.push_back(std::move(press));
}

void UiSystem::pointerMove(Vec2 screen, int pointer) {
  if (Press* p = pressOf(pointer))
    if (Slider* s = p->slider.get()) dragTo(*s, screen);
}

Component* UiSystem::pointerUp(Vec2 screen, int pointer) {
  Press press = takePress(pointer);
  if (Slider* s = press.slider.get()) {
    dragTo(*s, screen);
    return nullptr;
  }
  Component* pressed = press.control.get();
  if (!pressed || controlAt(screen) != pressed) return nullptr;  // released somewhere else: no click
  if (auto* b = pressed->as<Button>()) return b->click() ? b : nullptr;
  if (auto* t = pressed->as<Toggle>()) return t->click() ? t : nullptr;
  if (auto* f = pressed->as<TextField>()) {
    focus(f);
    return f->focused() ? f : nullptr;
  }
  return nullptr;
}

void UiSystem::focus(TextField* field) {
  TextField* old = focused_.get();
  if (old == field && (!field || field->focused())) return;
  focused_ = nullptr;
  if (old && old != field) old->endEdit();
  if (field && field->beginEdit()) focused_ = field;
}

void UiSystem::typeText(std::string_view text) {
  TextField* f = focused_.get();
  if (!f) return;
  if (!f->canFocus()) {  // it went inactive or was locked while focused
    focus(nullptr);
    return;
  }
  f->type(text);
}

void UiSystem::pressKey(Key key) {
  TextField* f = focused_.get();
  if (!f) return;
  if (key == Key::Backspace && f->canFocus()) f->backspace();
  else if (key == Key::Return || key == Key::Escape || !f->canFocus()) focus(nullptr);
}

void UiSystem::pointerReleased(Vec2 screen, int pointer) {
  Component* clicked = pointerUp(screen, pointer);
  if (clicked && clickTap_) clickTap_(*clicked);
}

void UiSystem::afterRoutines() {
  if (!readInput_) return;
  InputSystem* in = engine_.system<InputSystem>();
  if (!in) return;
  const std::vector<PointerState> pointers = in->pointers();
  for (const PointerState& p : pointers) {
    if (p.pressedThisFrame) pointerDown(p.position, p.id);
    else if (p.down) pointerMove(p.position, p.id);
    if (p.releasedThisFrame) pointerReleased(p.position, p.id);
  }
  if (pointers.empty()) {  // an input system that reports only the mouse button
    const Vec2 p = in->mousePosition();
    if (in->getKeyDown(Key::MouseLeft)) pointerDown(p);
    else if (in->getKey(Key::MouseLeft)) pointerMove(p);
    if (in->getKeyUp(Key::MouseLeft)) pointerReleased(p, 0);
  }
  if (!focused_) {
    nav_.update(*in);
    return;
  }
  if (const std::string typed = in->typedText(); !typed.empty()) typeText(typed);
  for (Key k : {Key::Backspace, Key::Return, Key::Escape})
    if (in->getKeyDown(k)) pressKey(k);
}

void UiSystem::sceneUnloading() {
  presses_.clear();
  nav_.clear();
  // A field of the old scene goes with it; its edit ends without an event.
  if (TextField* f = focused_.get(); f && !f->object().keptAcrossScenes()) focused_ = nullptr;
}

Vec2 screenSizeFor(Engine& engine) {
  if (UiSystem* ui = engine.system<UiSystem>()) return ui->screenSize();
  return {0.f, 0.f};
}

namespace {
// Where a press reaches `target` (its widget's centre), or nothing when a press there goes elsewhere.
std::optional<Vec2> reachedAt(Engine& engine, SceneObject& target) {
  const UiElement* e = target.getComponent<UiElement>();
  const Canvas* canvas = e ? e->canvas() : nullptr;
  UiSystem* ui = engine.system<UiSystem>();
  if (!canvas || !ui) return std::nullopt;
  const Vec4 r = e->canvasRect();
  const Vec2 center = canvas->canvasToScreen({r.x + r.z / 2, r.y + r.w / 2}, canvas->screenPixels());
  // A button or toggle is reached when a press there goes to it; any other widget (an on-screen
  // joystick) when it is the topmost widget there.
  const bool control = target.getComponent<Button>() || target.getComponent<Toggle>();
  const Component* reached = control ? ui->controlAt(center) : ui->raycast(center);
  if (!reached || &reached->object() != &target) return std::nullopt;
  return center;
}
}  // namespace

SceneObject* findControlByName(Engine& engine, std::string_view objectName) {
  SceneObject* target = nullptr;
  if (objectName.find('/') != std::string_view::npos) {
    target = engine.find(objectName);
  } else {
    // Several objects may share the name (a button and its label, the back buttons of several
    // panels, the OK of two alerts one over the other); the first that a press would reach now
    // wins, else the first that can be clicked, else the first with a control.
    SceneObject* named = nullptr;
    SceneObject* withControl = nullptr;
    SceneObject* clickable = nullptr;
    engine.forEachObject(
        [&](SceneObject& o) {
          if (target || o.name() != objectName) return;
          if (!named) named = &o;
          const Button* b = o.getComponent<Button>();
          const Toggle* t = o.getComponent<Toggle>();
          if (!b && !t) return;
          if (!withControl) withControl = &o;
          if (!((b && b->canClick()) || (t && t->canClick()))) return;
          if (!clickable) clickable = &o;
          if (reachedAt(engine, o)) target = &o;
        },
        false);
    if (!target) target = clickable ? clickable : withControl ? withControl : named;
  }
  return target;
}

bool pressReaches(Engine& engine, SceneObject& control) { return reachedAt(engine, control).has_value(); }

std::optional<Vec2> controlScreenCenter(Engine& engine, std::string_view objectName) {
  SceneObject* target = findControlByName(engine, objectName);
  return target ? reachedAt(engine, *target) : std::nullopt;
}

bool clickByName(Engine& engine, std::string_view objectName) {
  SceneObject* target = findControlByName(engine, objectName);
  const std::string quoted = "\"" + std::string(objectName) + "\"";
  if (!target) {
    engine.log().warning("click: there is no active object named " + quoted);
    return false;
  }
  if (Button* b = target->getComponent<Button>()) {
    if (b->click()) return true;
    engine.log().info("click: the button " + quoted + " is not interactable");
    return false;
  }
  if (Toggle* t = target->getComponent<Toggle>()) {
    if (t->click()) return true;
    engine.log().info("click: the toggle " + quoted + " is not interactable");
    return false;
  }
  engine.log().warning("click: " + quoted + " has neither a button nor a toggle");
  return false;
}

Camera* UiSystem::activeCamera() {
  const std::uint64_t frame = engine_.time().frameCount();
  if (frame != cameraFrame_) {
    camera_ = findActiveCamera(engine_);
    cameraFrame_ = frame;
  }
  return camera_.get();
}

}  // namespace hf
