// What the simulated ad network draws, built with the engine's UI toolkit on canvases of their own
// that survive scene loads: a banner strip at the top, a full-screen interstitial with a close button
// ("AdCloseButton") and a video screen with a count-down and a skip button ("AdSkipButton").
// The full-screen ones take the keyboard and the pad: Return or pad A presses the framed button,
// Escape, the back key or pad B press the close or skip button.
// Layout and state only; SimulatedAds decides when they come and go.
#pragma once
#include <functional>

#include "platform/core/ref.h"

namespace hf {

class Engine;
class SceneObject;
class Label;
class Image;
class Button;
class ProgressBar;

struct BannerOverlay {
  Ref<SceneObject> root;  // "AdBanner"
};
BannerOverlay buildBannerOverlay(Engine& engine, bool testMode, bool personalised);

struct InterstitialOverlay {
  Ref<SceneObject> root;  // "AdInterstitial"
  Ref<Button> close;      // "AdCloseButton"
};
InterstitialOverlay buildInterstitialOverlay(Engine& engine, bool testMode, std::function<void()> onClose);

struct VideoOverlay {
  Ref<SceneObject> root;  // "AdVideo"
  Ref<Label> countdown;   // "AdCountdown"
  Ref<ProgressBar> progress;
  Ref<Image> picture;     // moves, so the screen looks like a video
  Ref<Button> skip;       // "AdSkipButton"
};
VideoOverlay buildVideoOverlay(Engine& engine, bool testMode, std::function<void()> onSkip);
// The video `elapsed` seconds into `length`.
void showVideoProgress(VideoOverlay& overlay, float elapsed, float length);

// Removes an overlay's tree at the end of the frame (nothing when it is already gone).
void removeOverlay(Engine& engine, Ref<SceneObject>& root);

}  // namespace hf
