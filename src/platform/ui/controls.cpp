// Images, labels and the controls the player works: sliders, progress bars, buttons, toggles and
// text fields. Events fire only on real changes, so handlers can set values without loops.
#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/ui/ui_codecs.h"
#include "platform/ui/widgets.h"

namespace hf {

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx), so a two-byte "é" counts
// once.
std::size_t letterCount(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Gives the byte offset at which letter number `letters` (from 0) starts, so cutting there keeps
// that many whole letters and never splits one. For "éa" and 1 it passes both bytes of "é" and
// returns 2; a string with no more letters than asked gives its full size.
std::size_t bytesOfLetters(std::string_view s, std::size_t letters) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (seen == letters) return i;
      ++seen;
    }
  }
  return s.size();
}

void Image::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("sprite", &Image::sprite);
}

void Label::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("text", &Label::text)
      .field("fontSize", &Label::fontSize)
      .field("alignment", &Label::alignment)
      .method("SetText", &Label::setText);
}

// ---- sliders ---------------------------------------------------------------------------------

void Slider::reflect(Reflector& r) {
  Base::reflect(r);
  // "value" is bound to the stored member, not to setValue, so a write through the field neither
  // clamps nor fires the event; awake() brings the value into range.
  r.field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("value", &Slider::value_)
      .field("interactable", &Slider::interactable)
      .field("navigation", &Slider::navigation)
      .field("fillColor", &Slider::fillColor)
      .field("backColor", &Slider::backColor)
      .field("onValueChanged", &Slider::onValueChanged)
      .method("SetValue", &Slider::setValue);
}

// The bounds may be given in reverse (10 to 0), and std::clamp needs them in order.
float Slider::clampToRange(float v) const {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  return std::clamp(v, lo, hi);
}

float Slider::value() const { return clampToRange(value_); }

// Compares clamped values: in a range of 0 to 10 holding 8, setting 15 stores 10 and fires, and
// setting 12 after that stores 10 again and stays silent. NaN has to be refused first, since it
// would pass through the clamp and differ from everything, itself included.
void Slider::setValue(float v) {
  if (!std::isfinite(v)) {
    engine().log().warning("the slider \"" + name() + "\" was given a value that is not a number; it keeps " +
                           std::to_string(value()));
    return;
  }
  const float before = value();
  value_ = clampToRange(v);
  if (value_ != before) onValueChanged.invoke(value_, &engine().log());
}

void Slider::setValueWithoutNotify(float v) {
  if (std::isfinite(v)) value_ = clampToRange(v);
}

// The span keeps its sign, so a reversed range still fills from minValue: with 10 to 0 and a value
// of 8 this is -2 / -10 = 0.2. An empty range gives 0 instead of dividing by zero.
float Slider::normalized() const {
  const float span = maxValue - minValue;
  return span != 0.f ? clamp01((value() - minValue) / span) : 0.f;
}

void Slider::setNormalized(float t) {
  if (std::isfinite(t)) setValue(minValue + clamp01(t) * (maxValue - minValue));
}

// A bad bound leaves the whole range as it was.
void Slider::setRange(float lo, float hi) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) {
    engine().log().warning("the slider \"" + name() + "\" was given a range that is not a number");
    return;
  }
  // Read before the bounds change, because value() clamps to the current ones. Narrowing 0 to 10
  // down to 0 to 5 with a value of 8 stores 5 and fires; a value of 3 stays and is silent.
  const float before = value();
  minValue = lo;
  maxValue = hi;
  value_ = clampToRange(value_);
  if (value_ != before) onValueChanged.invoke(value_, &engine().log());
}

bool Slider::canDrag() const { return interactable && isActiveAndEnabled() && effectiveInteractable(); }

// Replaces a non-finite stored value with minValue before clamping, and fires no event.
void Slider::awake() { value_ = clampToRange(std::isfinite(value_) ? value_ : minValue); }

void ProgressBar::reflect(Reflector& r) { Base::reflect(r); }

// ---- buttons and toggles ---------------------------------------------------------------------

namespace {
// Every press that works is heard: the sound is the one the game's sound bank names for presses.
void playPressSound(Engine& engine) {
  if (AudioSystem* audio = engine.system<AudioSystem>()) audio->playUiPress();
}
}  // namespace

void Button::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("interactable", &Button::interactable)
      .field("navigation", &Button::navigation)
      .field("cancel", &Button::cancel)
      .field("oncePerShowing", &Button::oncePerShowing)
      .field("onClick", &Button::onClick)
      .method("Rearm", &Button::rearm);
  // Click returns whether it fired; called by name the answer is not needed.
  r.info().methods.push_back({"Click", [](Component& c, const Value&) { static_cast<Button&>(c).click(); }});
}

bool Button::canClick() const {
  return interactable && !spent_ && isActiveAndEnabled() && effectiveInteractable();
}

// A refused click makes no sound and runs no handler; the result tells the caller whether the
// press counted.
bool Button::click() {
  if (!canClick()) return false;
  if (oncePerShowing) spent_ = true;  // before the handlers: one that clicks again is refused too
  playPressSound(engine());
  onClick.invoke({}, &engine().log());
  return true;
}

void rearmButtons(SceneObject& root) {
  for (Button* b : root.getComponentsInChildren<Button>(true)) b->rearm();
}

void Toggle::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("interactable", &Toggle::interactable)
      .field("navigation", &Toggle::navigation)
      .field("isOn", &Toggle::isOn_)
      .field("onValueChanged", &Toggle::onValueChanged)
      .method("SetIsOn", &Toggle::setIsOn);
  // Going through click() keeps the canClick() check and the sound, both of which SetIsOn skips.
  r.info().methods.push_back({"Click", [](Component& c, const Value&) { static_cast<Toggle&>(c).click(); }});
}

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  // Stored before the event, so a handler that sets the same state again returns at once.
  isOn_ = on;
  onValueChanged.invoke(isOn_, &engine().log());
}

bool Toggle::canClick() const { return interactable && isActiveAndEnabled() && effectiveInteractable(); }

bool Toggle::click() {
  if (!canClick()) return false;
  playPressSound(engine());
  setIsOn(!isOn_);
  return true;
}

// ---- text fields -----------------------------------------------------------------------------

void TextField::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("text", &TextField::text)
      .field("placeholder", &TextField::placeholder)
      .field("characterLimit", &TextField::characterLimit)
      .field("interactable", &TextField::interactable)
      .field("onEndEdit", &TextField::onEndEdit)
      .field("onValueChanged", &TextField::onValueChanged);
}

bool TextField::canFocus() const { return interactable && isActiveAndEnabled() && effectiveInteractable(); }

bool TextField::beginEdit() {
  if (!canFocus()) return false;
  focused_ = true;
  return true;
}

// The flag is cleared before the event, so a handler that calls endEdit() again does nothing and
// one edit ends once.
void TextField::endEdit() {
  if (!focused_) return;
  focused_ = false;
  onEndEdit.invoke(text, &engine().log());
}

void TextField::type(std::string_view typed) {
  if (!focused_ || typed.empty()) return;
  std::string add(typed);
  if (characterLimit > 0) {
    const std::size_t have = letterCount(text);
    // The comparison comes first because the subtraction is unsigned and would wrap for text
    // already over the limit. With a limit of 5 and 4 letters present, room is 1 and a typed "éa"
    // is cut to "é". A limit of 0 or less means none.
    const std::size_t room = have >= static_cast<std::size_t>(characterLimit) ? 0 : characterLimit - have;
    add.resize(bytesOfLetters(add, room));
  }
  // A full field leaves nothing to add, and then no change is reported.
  if (add.empty()) return;
  text += add;
  onValueChanged.invoke(text, &engine().log());
}

void TextField::backspace() {
  if (!focused_ || text.empty()) return;
  const std::size_t n = letterCount(text);
  // Cuts where the last letter starts, so all its bytes go together: "aé" is three bytes and two
  // letters, and shrinks to one byte.
  text.resize(bytesOfLetters(text, n - 1));
  onValueChanged.invoke(text, &engine().log());
}

}  // namespace hf
