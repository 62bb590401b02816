#include "autoplay/auto_player.h"

#include <algorithm>
#include <array>
#include <optional>

#include "gameflow/game_manager.h"
#include "gameflow/ui_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"
#include "settings/xp_settings.h"

namespace hf {

namespace {
// Real seconds: how long a button must have shown before it is pressed (a player's look, and the
// panel's fade), how long after a press before the next, how many presses in a row that change
// nothing before the button is left alone, and for how long.
constexpr double kLookEvery = 0.1;  // how often it looks the screen over
constexpr double kLook = 0.4;
constexpr double kRest = 0.5;
constexpr int kPressesThatChangeNothing = 3;
constexpr double kLeaveAloneFor = 10.0;
constexpr double kLongestVideo = 20.0;  // a video it chose to watch is skipped after this long
}  // namespace

bool AutoPlayer::pressable(const std::string& name) const {
  const std::optional<Vec2> at = controlScreenCenter(engine_, name);
  if (!at) return false;
  // A panel parked off the screen is not on show.
  const Vec2 screen = screenSizeFor(engine_);
  return screen.x <= 0.f || (at->x >= 0.f && at->y >= 0.f && at->x <= screen.x && at->y <= screen.y);
}

bool AutoPlayer::refused(const std::string& name) const {
  const double now = engine_.time().unscaledTime();
  return std::any_of(refusals_.begin(), refusals_.end(),
                     [&](const Refusal& r) { return r.button == name && now < r.until; });
}

SceneObject* AutoPlayer::creatureInPlay() const {
  const GameManager* gm = GameManager::Instance.get();
  if (!gm || !GameManager::hasGameStarted || GameManager::isPaused) return nullptr;
  SceneObject* creature = gm->Player.get();
  return creature && creature->activeInHierarchy() ? creature : nullptr;
}

std::string AutoPlayer::gameOverButton() {
  const UIManager* ui = UIManager::Instance.get();
  const int screen = ui ? ui->gameOverScreensShown() : -1;
  const bool continued = continuedUi_.get() == ui && continuedScreen_ == screen;
  if (!continued && GameManager::scoreMultiplier == 1 && pressable("ContinueVideoButton")) return "ContinueVideoButton";
  // Through the menu it goes back there, as it came; started in the level it plays again.
  using Order = std::array<const char*, 4>;
  static constexpr Order kAgain = {"RestartButton", "VideoOfferRestartButton", "BackToMenuButton", "VideoOfferMenuButton"};
  static constexpr Order kMenu = {"BackToMenuButton", "VideoOfferMenuButton", "RestartButton", "VideoOfferRestartButton"};
  for (const char* name : cameThroughMenu_ ? kMenu : kAgain)
    if (!refused(name) && pressable(name)) return name;
  return {};
}

std::string AutoPlayer::menuButton() {
  // The deepest panel first: a panel sliding away may still take a press for a moment.
  struct Step {
    const char* button;
    // When the button is not there or changes nothing (a locked entry): the ways on to another entry,
    // one way until it changes nothing (the carousel's end), then the other.
    const char* otherwise[2];
  };
  static constexpr Step kSteps[] = {{"CourseMenuButton", {"CourseNextButton", "CoursePreviousButton"}},
                                    {"ChooseItemOKButton", {nullptr, nullptr}},
                                    {"PlayerMenuButton", {"PlayerNextButton", "PlayerPreviousButton"}},
                                    {"MenuStartButton", {nullptr, nullptr}}};
  for (const Step& s : kSteps) {
    if (!refused(s.button) && pressable(s.button)) return s.button;
    for (const char* other : s.otherwise)
      if (other && !refused(other) && pressable(other)) return other;
  }
  return {};
}

std::string AutoPlayer::wantedButton() {
  for (const char* name : {"ConsentNoButton", "OK", "AdCloseButton"})
    if (!refused(name) && pressable(name)) return name;
  if (pressable("AdSkipButton")) {
    // A video it asked for plays to its end (that is what pays); any other is skipped.
    const bool watching = engine_.time().unscaledTime() - videoAskedAt_ < kLongestVideo;
    return watching ? std::string() : std::string("AdSkipButton");
  }
  for (const char* name : {"PrizeCollectButton", "PrizeCloseButton", "ShareNoButton", "ClosePopupsButton",
                           "SettingsCloseButton", "SocialMediaCloseButton", "HighScoreCloseButton", "ResumeButton",
                           "StartButton"})
    if (!refused(name) && pressable(name)) return name;
  if (std::string b = gameOverButton(); !b.empty()) return b;
  return menuButton();
}

void AutoPlayer::pressScreens(std::vector<ScriptAction>& out) {
  const double now = engine_.time().unscaledTime();
  if (now < restUntil_ || now < nextLook_) return;
  nextLook_ = now + kLookEvery;
  std::string want = wantedButton();
  if (want != candidate_) {
    candidate_ = std::move(want);
    candidateSince_ = now;
    pressesInARow_ = 0;
    return;
  }
  if (candidate_.empty() || now - candidateSince_ < kLook - 1e-9) return;
  if (pressesInARow_ >= kPressesThatChangeNothing) {
    // Pressed and pressed, and the screen stays as it was (a locked entry's OK): leave it for now.
    engine_.log().info("Autoplay: \"" + candidate_ + "\" changes nothing; leaving it alone");
    std::erase_if(refusals_, [now](const Refusal& r) { return now >= r.until; });
    refusals_.push_back({candidate_, now + kLeaveAloneFor});
    candidate_.clear();
    pressesInARow_ = 0;
    return;
  }
  if (candidate_.starts_with("Player") || candidate_.starts_with("Course")) {
    // Another entry shows after an arrow: its OK may work.
    const std::string confirm = candidate_.starts_with("Player") ? "PlayerMenuButton" : "CourseMenuButton";
    if (candidate_ != confirm) std::erase_if(refusals_, [&](const Refusal& r) { return r.button == confirm; });
  }
  if (candidate_ == "ContinueVideoButton") {
    continuedUi_ = UIManager::Instance.get();
    continuedScreen_ = continuedUi_ ? continuedUi_->gameOverScreensShown() : -1;
    videoAskedAt_ = now;
  }
  engine_.log().info("Autoplay: click \"" + candidate_ + "\"");
  ScriptAction a;
  a.kind = ScriptAction::Kind::Click;
  a.name = candidate_;
  out.push_back(std::move(a));
  if (clicked_.size() >= 2 * kClickedKept) clicked_.erase(clicked_.begin(), clicked_.end() - kClickedKept);
  clicked_.push_back(candidate_);
  ++pressesInARow_;
  candidateSince_ = now;
  restUntil_ = now + kRest;
}

void AutoPlayer::decide(std::vector<ScriptAction>& out) {
  if (engine_.scenes().activeSceneName() == XPSettings::sceneMainMenu) cameThroughMenu_ = true;
  if (SceneObject* creature = creatureInPlay()) pilot_.fly(*creature, out);
  else pilot_.letGo(out);
  pressScreens(out);
}

}  // namespace hf
