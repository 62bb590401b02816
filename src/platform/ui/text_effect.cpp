// The entry animation and typewriter reveal of a Label: timing only; the renderer animates each
// letter by its progress.
#include "platform/ui/text_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/ui/ui_codecs.h"
#include "platform/ui/widgets.h"

namespace hf {

// Plays a label's text in, letter by letter, from a start time and the clock instead of a
// per-letter state. playEntry records the start, update watches for the end, and letterProgress
// answers for one letter at the current moment. The full line is kept apart from the label because
// the typewriter shortens the label's own text while it runs.
void TextEffect::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("entry", &TextEffect::entry)
      .field("secondsPerLetter", &TextEffect::secondsPerLetter)
      .field("letterSeconds", &TextEffect::letterSeconds)
      .field("realTime", &TextEffect::realTime)
      .field("playOnEnable", &TextEffect::playOnEnable)
      .field("onFinished", &TextEffect::onFinished)
      .method("PlayEntry", &TextEffect::playEntry)
      .method("SetText", &TextEffect::setText);
}

Label* TextEffect::label() {
  label_ = getComponent<Label>();  // looked up each time: the label may have been removed
  return label_;
}

double TextEffect::now() const { return realTime ? time().unscaledTime() : time().time(); }

void TextEffect::awake() {
  if (Label* l = label()) {
    // A line given through setText before awake is kept.
    if (fullText_.empty()) fullText_ = l->text;
  } else {
    engine().log().warning("the text effect on \"" + name() + "\" has no Label on its object; it shows nothing");
  }
}

void TextEffect::onEnable() {
  if (playOnEnable) playEntry();
}

void TextEffect::setText(const std::string& t) {
  fullText_ = t;
  // Stops a running animation without firing onFinished.
  playing_ = false;
  if (Label* l = label()) l->text = t;
}

void TextEffect::playEntry() {
  Label* l = label();
  if (!l) return;
  // Text set on the label directly since the last animation is the text to animate.
  if (!playing_ && l->text != fullText_) fullText_ = l->text;
  startedAt_ = now();
  // Must come before lettersStarted is asked, which counts every letter as started when nothing
  // plays.
  playing_ = true;
  if (entry == TextEntry::Typewriter) l->text = fullText_.substr(0, bytesOfLetters(fullText_, lettersStarted()));
  else l->text = fullText_;
}

float TextEffect::duration() const {
  const std::size_t n = letterCount(fullText_);
  if (n == 0) return 0.f;
  // The last letter starts n - 1 intervals in: 10 letters at 0.04 s spread over 0.36 s, and a 0.25
  // s letter animation brings the total to 0.61 s.
  const float spread = static_cast<float>(n - 1) * std::max(0.f, secondsPerLetter);
  return entry == TextEntry::Typewriter ? spread : spread + std::max(0.f, letterSeconds);
}

std::size_t TextEffect::lettersStarted() const {
  const std::size_t n = letterCount(fullText_);
  if (!playing_ || secondsPerLetter <= 0.f) return n;
  // The first letter starts at once, hence the 1: after 0.1 s at 0.04 s each, floor(2.5) + 1 = 3
  // letters.
  const double started = std::floor(elapsed() / secondsPerLetter) + 1.0;
  return started >= static_cast<double>(n) ? n : static_cast<std::size_t>(std::max(0.0, started));
}

float TextEffect::letterProgress(std::size_t index) const {
  if (!playing_) return 1.f;
  if (entry == TextEntry::Typewriter) return index < lettersStarted() ? 1.f : 0.f;
  const double since = elapsed() - static_cast<double>(index) * std::max(0.f, secondsPerLetter);
  if (letterSeconds <= 0.f) return since >= 0 ? 1.f : 0.f;
  return clamp01(static_cast<float>(since / letterSeconds));
}

void TextEffect::update() {
  if (!playing_) return;
  Label* l = label();
  if (!l) {
    playing_ = false;
    return;
  }
  if (elapsed() + 1e-9 < duration()) {
    if (entry == TextEntry::Typewriter) l->text = fullText_.substr(0, bytesOfLetters(fullText_, lettersStarted()));
    return;
  }
  // Cleared before the event, so a handler may call playEntry again.
  playing_ = false;
  l->text = fullText_;
  onFinished.invoke({}, &engine().log());
}

}  // namespace hf
