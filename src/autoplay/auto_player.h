// The built-in player (--autoplay): answers whatever screen shows by pressing its buttons by name, as
// a player with a mouse would, and plays a running game with the CreaturePilot. It presses only what
// a player could press at that moment (shown, not covered, interactable), after a moment's look, and
// leaves a button alone that changes nothing when pressed. What it presses, in order:
//   the privacy question ("ConsentNoButton"), an alert's "OK", an advert's close button, a video's
//   skip button (a video it chose to watch runs to its end), the free prize ("PrizeCollectButton",
//   else "PrizeCloseButton"), the share popup's "ShareNoButton", the menu's popups and side panels
//   (their close buttons);
//   in the level: "ResumeButton" on the pause panel, "StartButton" on the start panel; on the
//   game-over screen the continue video once a game ("ContinueVideoButton"), then back to the menu
//   ("BackToMenuButton", "VideoOfferMenuButton") when the run came through the menu, else again
//   ("RestartButton", "VideoOfferRestartButton");
//   in the menu: "MenuStartButton", the creature's "PlayerMenuButton" (a locked creature: on to
//   another with "PlayerNextButton", at the carousel's end "PlayerPreviousButton"), the items'
//   "ChooseItemOKButton" and the course's "CourseMenuButton" (a locked course: likewise with
//   "CourseNextButton" and "CoursePreviousButton"). It buys nothing.
// It decides from what the scene shows and acts only through the input driver's actions.
#pragma once
#include <string>
#include <vector>

#include "autoplay/creature_pilot.h"
#include "platform/core/ref.h"
#include "platform/input/input_driver.h"

namespace hf {

class Engine;
class UIManager;

class AutoPlayer : public InputPolicy {
 public:
  explicit AutoPlayer(Engine& engine) : engine_(engine), pilot_(engine) {}

  std::string name() const override { return "Autoplay"; }
  void decide(std::vector<ScriptAction>& out) override;

  const CreaturePilot& pilot() const { return pilot_; }
  // The buttons it clicked, in order (for tests and the log): the last kClickedKept at least, so that
  // hours of play keep no more than a few thousand names.
  static constexpr std::size_t kClickedKept = 4096;
  const std::vector<std::string>& clicked() const { return clicked_; }
  // The button it would press on the screen as it stands (empty: none), without pressing it.
  std::string wantedButton();
  // Whether a player could press the button of that name now.
  bool pressable(const std::string& name) const;

 private:
  SceneObject* creatureInPlay() const;
  void pressScreens(std::vector<ScriptAction>& out);
  bool refused(const std::string& name) const;
  std::string gameOverButton();
  std::string menuButton();

  Engine& engine_;
  CreaturePilot pilot_;
  std::vector<std::string> clicked_;

  // The button it means to press, since when (real time), and how often in a row it pressed it.
  std::string candidate_;
  double candidateSince_ = 0;
  int pressesInARow_ = 0;
  double restUntil_ = 0;
  double nextLook_ = 0;
  struct Refusal {
    std::string button;
    double until = 0;  // real time
  };
  std::vector<Refusal> refusals_;

  bool cameThroughMenu_ = false;
  // The game-over screen whose continue video it asked for: the level's screens and its count.
  Ref<UIManager> continuedUi_;
  int continuedScreen_ = -1;
  double videoAskedAt_ = -1e9; // real time
};

}  // namespace hf
