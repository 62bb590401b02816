// The free prize, given every 900 s (see XPTimeNagging::minPrizeTimeInSeconds), in three panels:
//   XPPanelPrize      the menu's panel: a count-down until the prize is due, then a prize button that
//                     opens a popup (also by itself, with openWhenDue) to collect the prize or to watch
//                     a video for twice as much; prizes come in a cycle kept under "PRIZE_INDEX".
//   XPDailyPrize      a count-down only.
//   LoadingCountDown  the loading screen before a level: when a prize is due it pays a random amount
//                     at once and waits for the player's button; else it loads the level after 0.2 s.
// Every payment is saved at once together with the restarted wait, so it is paid once whatever
// happens to the process after it; a collect while no prize is due, or while the popup's video is on
// (the video holds the prize), pays nothing, and the popup opens only while a prize is due.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class CanvasGroup;
class Engine;
class Label;
class SceneObject;
class RewardedAdsButton;

class XPPanelPrize : public Component {
  HF_COMPONENT(XPPanelPrize, Component)
 public:
  static void reflect(Reflector& r);

  std::vector<int> prizes;
  Ref<Label> countTimerLabel;
  Ref<Label> prizeAmountLabel;
  Ref<CanvasGroup> prizePopup;
  Ref<RewardedAdsButton> rewardedAdsButton;
  Ref<SceneObject> prizeButton;
  // The popup opens by itself once a visit when the prize is due and the menu shows its home screen.
  bool openWhenDue = false;

  void ShowFreePrizePopUp(bool show);
  // Closes the popup; with showPrize, first pays the prize (the popup's collect button).
  void HideFreePrize(bool showPrize);
  void CallReview();

  // Seconds until the prize is due; below zero once it is.
  int remainingSeconds();
  // Whether the free prize is due now (its stamp absent, or its wait over).
  static bool PrizeDue(Engine& engine);
  int currentPrizeIndex() const { return currentPrizeIndex_; }
  void start() override;
  // The count-down runs while the panel is active; a panel hidden and shown again counts on.
  void onEnable() override;

 private:
  Routine iCountDown();
  bool onHomeScreen();
  void loadIndex();
  int currentPrizeIndex_ = 0;
  bool openedByItself_ = false;
};

class XPDailyPrize : public Component {
  HF_COMPONENT(XPDailyPrize, Component)
 public:
  static void reflect(Reflector& r);

  std::vector<int> prizes;
  Ref<Label> countTimerLabel;
  Ref<Label> prizeAmountLabel;
  Ref<CanvasGroup> prizePopup;

  void ShowFreePrizePopUp(bool show);
  int currentPrizeIndex() const { return currentPrizeIndex_; }
  void start() override;
  void onEnable() override;

 private:
  Routine iCountDown();
  int currentPrizeIndex_ = 0;
};

class LoadingCountDown : public Component {
  HF_COMPONENT(LoadingCountDown, Component)
 public:
  static void reflect(Reflector& r);

  Ref<SceneObject> upgradePanel;
  Ref<SceneObject> adsPanel;
  Ref<SceneObject> prizePanel;
  std::vector<int> amountsForPrize;
  Ref<Label> prizeText;
  bool shouldShowPrize = false;

  // Loads the scene named by XPSettings::CurrentLevelToLoad.
  void ButtonPressedLoad();
  bool showingPrize() const { return showPrize; }
  void start() override;

 private:
  Routine iStart();
  bool showPrize = false;
};

}  // namespace hf
