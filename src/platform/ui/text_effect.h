// An animated text on a Label: an entry animation (letters drop, fade or pop in one after another) and
// a typewriter reveal. The label's text is what is shown so far; `fullText` is the whole line.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace hf {

class Label;

enum class TextEntry { Fade = 0, Drop = 1, Pop = 2, Typewriter = 3 };

class TextEffect : public Component {
  HF_COMPONENT(TextEffect, Component)
 public:
  static void reflect(Reflector& r);

  TextEntry entry = TextEntry::Pop;
  float secondsPerLetter = 0.04f;
  float letterSeconds = 0.25f;  // how long one letter's own animation takes
  bool realTime = true;         // plays while the game is paused
  bool playOnEnable = false;
  Event onFinished;             // when the last letter has finished its animation

  void setText(const std::string& t);  // sets the label's text at once, no animation
  const std::string& text() const { return fullText_; }
  void playEntry();                    // starts the entry animation of the current text
  bool playing() const { return playing_; }
  // 0..1 progress of each letter's animation, for the renderer: letters not yet started are hidden.
  // Letters count in UTF-8 code points. Outside an animation every letter reads 1. With the
  // typewriter, the label holds only the letters shown so far, each at 1.
  float letterProgress(std::size_t index) const;
  // Seconds from playEntry to the end of the last letter's animation.
  float duration() const;

  void awake() override;
  void onEnable() override;
  void update() override;

 private:
  Label* label();
  double now() const;
  double elapsed() const { return now() - startedAt_; }
  std::size_t lettersStarted() const;
  Label* label_ = nullptr;
  std::string fullText_;
  double startedAt_ = 0;
  bool playing_ = false;
};

}  // namespace hf
