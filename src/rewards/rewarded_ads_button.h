// A UI button that offers a rewarded video of the video network and grants the reward when it was
// watched to the end: coins whenever a video is ready (NOW), twice the free prize (PRIZE), or coins
// at most once every 5 minutes (TIMED); with continueGameOnReward it continues a lost game instead.
// It keeps its label up to date every frame and tells the player through the native alert why a
// video paid nothing. Many buttons may be live at once, and one video plays at a time: while one is on
// (currentAdButtonPressed) no button starts another. Each show's answer comes back to the button that
// asked for it, once; a PRIZE video pays only while the free prize is still due.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ads/ads_service.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class Button;
class Label;
class SceneObject;
class XPPanelPrize;

enum class VideoType { TIMED = 0, PRIZE = 1, NOW = 2 };

class RewardedAdsButton : public Component, public AdsListener {
  HF_COMPONENT(RewardedAdsButton, Component)
 public:
  static void reflect(Reflector& r);

  static inline Ref<SceneObject> currentAdButtonPressed;  // the button whose video is on, until its answer
  static inline std::uint64_t lastRequest = 0;            // numbers each show a button asks for
  static inline const std::string kNoVideo = "No Video Sorry!";
  static inline const std::string kContinueLabel = "WATCH TO PLAY ON";
  static inline const std::string kPrizeGone = "This prize was collected already";

  Ref<Label> buttonText;
  std::string myPlacementId = "rewardedVideo";
  VideoType videoType = VideoType::TIMED;
  int currentPrize = 0;
  Ref<SceneObject> parent;       // hidden after any result of this button's video
  Ref<XPPanelPrize> prizePanel;  // asked for a store review after a paid video
  bool continueGameOnReward = false;
  std::vector<int> prizes;
  int fontSizeA = 30;
  int fontSizeB = 12;

  void ShowRewardedVideo();
  void GetPrizesIfArray();
  void ShowPopUp(const std::string& message);
  void ShowPopUpVideoWatched(const std::string& message);

  void OnVideoAdReady(std::string_view placementId);
  // The answer to this button's own show: pays, continues or says why not, then hides `parent`.
  void OnVideoAdFinished(std::string_view placementId, ShowResult result);
  void onVideoReady(std::string_view placement) override { OnVideoAdReady(placement); }
  // This button's video is on, or another button's.
  bool videoOn() const;

  static void resetStatics() {
    currentAdButtonPressed = nullptr;
    lastRequest = 0;
  }
  void start() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void update() override;

 private:
  void listen(bool on);
  bool videoReady() const;
  void setLabel(const std::string& text, int size);
  void answer(std::uint64_t request, ShowResult result);
  Ref<Button> myButton;
  int currentPrizeIndex = 0;
  bool listening_ = false;
  std::uint64_t request_ = 0;  // the show this button waits for the answer of; 0 when none
  int requestPrize_ = 0;
};

}  // namespace hf
