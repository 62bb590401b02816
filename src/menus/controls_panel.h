// The controls panel of the main menu's settings: every action the player may rebind with its key
// and its pad button (rows of buttons named "<Action>KeyButton" and "<Action>PadButton" among the
// panel's children, each with a "Text" label). Choosing either waits for the next key or pad button:
// a key becomes the action's key, a pad button its pad button; Esc cancels; a key another action has
// is refused with one line on `message` and the wait goes on. "Defaults" puts every binding back.
// While it waits, the menu's keyboard and pad navigation is held, so the keys reach it alone.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class Label;
class Tweener;

class ControlsPanel : public Component {
  HF_COMPONENT(ControlsPanel, Component)
 public:
  static void reflect(Reflector& r);

  Ref<Tweener> settingsPanel;  // hidden while this panel is open, shown again when it closes
  Ref<Label> message;          // the one line: what it waits for, a refusal, what changed

  void Open();
  void Close();
  void ChooseKey(const std::string& actionId);  // either cell waits for a key or a pad button
  void Defaults();

  bool waiting() const { return !waitingFor_.empty(); }
  const std::string& waitingFor() const { return waitingFor_; }

  void start() override;
  void update() override;
  void onDisable() override;

 private:
  void refresh();
  void endWait(const std::string& line);
  void hold(bool on);
  void say(const std::string& line);

  std::string waitingFor_;
  std::uint64_t waitFrame_ = 0;     // the frame the wait began (its keys are the ones that chose)
  std::uint64_t releaseFrame_ = 0;  // the navigation is let go after this frame
  bool holding_ = false;
};

}  // namespace hf
