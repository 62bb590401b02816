/*
 * Builds the advert screens from ordinary scene objects and widgets: a strip along the top, a
 * full-screen card and a full-screen video with a countdown. Each builder makes its own root
 * canvas, hangs the widgets under it and returns handles to the parts the caller needs later. No
 * clock runs here: the caller passes the elapsed time to showVideoProgress and takes an overlay
 * down with removeOverlay. The corner buttons only run the callback they were given, so a press by
 * itself leaves the overlay standing.
 */
#include "backends/ads_sim/ad_overlays.h"

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/ui_build.h"
#include "platform/ui/widgets.h"

namespace hf {

namespace {
// Above the game's canvases, below the alerts (which sit at 1000 and up).
constexpr int kBannerSortOrder = 900;
// Higher than the banner's order, so a full-screen advert covers a strip that is still up.
constexpr int kFullScreenSortOrder = 950;

Label& label(Engine& engine, SceneObject& parent, const char* name, const std::string& text, float fontSize,
             Vec2 size, Vec2 offset, Color color = {1.f, 1.f, 1.f, 1.f}) {
  Label& l = addWidget<Label>(engine, parent, name, size, offset, color);
  l.text = text;
  l.fontSize = fontSize;
  // Text lets touches through; the caption of a corner button is as large as the button and would
  // otherwise lie in the way of its clicks.
  l.raycastTarget = false;
  return l;
}

SceneObject& overlayRoot(Engine& engine, const char* name, int sortOrder) {
  SceneObject& root = engine.createObject(name);
  // A scene change does not take the overlay away, so whoever built it has to remove it.
  root.keepAcrossScenes();
  Canvas* canvas = root.addComponent<Canvas>();
  canvas->sortOrder = sortOrder;
  canvas->navigation = true;  // its buttons take the keyboard and the pad, as the game's screens do
  return root;
}

Button& cornerButton(Engine& engine, SceneObject& root, const char* name, const char* text, Vec2 size,
                     std::function<void()> onClick) {
  Button& b = addWidget<Button>(engine, root, name, size, {-24.f, -24.f}, {0.2f, 0.2f, 0.22f, 0.9f});
  // Anchor and pivot are both the top right corner, which makes the offset of -24, -24 a gap of 24
  // units inward from both edges, whatever the button's size.
  b.anchor = {1.f, 1.f};
  b.pivot = {1.f, 1.f};
  b.cancel = true;  // Escape, the back key or pad B close the advert as the button does
  // The listener owns the callback from here on; what the callback captures must stay valid while
  // the button can be pressed. An empty callback is allowed and makes the press do nothing.
  b.onClick.addListener([fn = std::move(onClick)](const Value&) {
    if (fn) fn();
  });
  label(engine, b.object(), "Text", text, 26.f, size, {0.f, 0.f});
  return b;
}

// A backdrop larger than any screen: it hides the game and takes every touch meant for it.
void backdrop(Engine& engine, SceneObject& root, Color color) {
  // Unlike the other images here it leaves raycastTarget as it is, because stopping touches is its
  // job.
  addWidget<Image>(engine, root, "Backdrop", {8000.f, 8000.f}, {0.f, 0.f}, color);
}
}  // namespace

BannerOverlay buildBannerOverlay(Engine& engine, bool testMode, bool personalised) {
  SceneObject& root = overlayRoot(engine, "AdBanner", kBannerSortOrder);
  // The banner network's standard strip (320 x 50 points) at 1.5 units a point, centred at the top.
  Image& strip = addWidget<Image>(engine, root, "Strip", {480.f, 75.f}, {0.f, 0.f}, {0.97f, 0.97f, 0.94f, 1.f});
  strip.anchor = {0.5f, 1.f};
  strip.pivot = {0.5f, 1.f};
  // The strip, its logo and its texts all let touches through, so the game under the banner stays
  // playable.
  strip.raycastTarget = false;
  SceneObject& s = strip.object();
  Image& logo = addWidget<Image>(engine, s, "Logo", {52.f, 52.f}, {-200.f, 0.f}, {0.95f, 0.45f, 0.1f, 1.f});
  logo.sprite = "rounded";
  logo.raycastTarget = false;
  label(engine, s, "Headline", "Your advert could be here", 22.f, {340.f, 30.f}, {20.f, 10.f}, {0.1f, 0.1f, 0.12f, 1.f});
  label(engine, s, "Note", personalised ? "chosen for you" : "not personalised", 15.f, {340.f, 22.f},
        {20.f, -18.f}, {0.35f, 0.35f, 0.4f, 1.f});
  if (testMode) {
    Label& badge = label(engine, s, "TestBadge", "Test Ad", 14.f, {80.f, 22.f}, {-4.f, -4.f}, {0.8f, 0.1f, 0.1f, 1.f});
    badge.anchor = {1.f, 1.f};
    badge.pivot = {1.f, 1.f};
    badge.alignment = TextAlign::Right;
  }
  return {&root};
}

InterstitialOverlay buildInterstitialOverlay(Engine& engine, bool testMode, std::function<void()> onClose) {
  SceneObject& root = overlayRoot(engine, "AdInterstitial", kFullScreenSortOrder);
  backdrop(engine, root, {0.04f, 0.05f, 0.08f, 0.97f});
  Image& card = addWidget<Image>(engine, root, "Creative", {880.f, 500.f}, {0.f, -10.f}, {0.16f, 0.42f, 0.75f, 1.f});
  card.sprite = "rounded";
  card.raycastTarget = false;
  SceneObject& c = card.object();
  label(engine, c, "Title", "ADVERT", 72.f, {800.f, 90.f}, {0.f, 120.f});
  label(engine, c, "Message", "A full-screen advert of the banner network", 28.f, {800.f, 40.f}, {0.f, 20.f},
        {0.9f, 0.93f, 1.f, 1.f});
  label(engine, c, "Hint", "Close it with the button in the corner, Esc or pad B", 22.f, {800.f, 32.f}, {0.f, -150.f},
        {0.8f, 0.85f, 0.95f, 1.f});
  if (testMode) label(engine, root, "TestBadge", "Test Ad", 22.f, {200.f, 30.f}, {0.f, 300.f}, {1.f, 0.4f, 0.4f, 1.f});
  Button& close = cornerButton(engine, root, "AdCloseButton", "X", {72.f, 72.f}, std::move(onClose));
  return {&root, &close};
}

VideoOverlay buildVideoOverlay(Engine& engine, bool testMode, std::function<void()> onSkip) {
  SceneObject& root = overlayRoot(engine, "AdVideo", kFullScreenSortOrder);
  backdrop(engine, root, {0.f, 0.f, 0.f, 1.f});
  Image& screen = addWidget<Image>(engine, root, "Screen", {1000.f, 560.f}, {0.f, 0.f}, {0.1f, 0.12f, 0.16f, 1.f});
  screen.raycastTarget = false;
  SceneObject& s = screen.object();
  Image& picture = addWidget<Image>(engine, s, "Picture", {160.f, 160.f}, {0.f, 40.f}, {0.95f, 0.7f, 0.15f, 1.f});
  picture.sprite = "circle";
  picture.raycastTarget = false;
  label(engine, s, "Title", "VIDEO ADVERT", 48.f, {900.f, 60.f}, {0.f, 200.f});
  if (testMode) label(engine, s, "TestBadge", "Test Ad", 22.f, {200.f, 30.f}, {0.f, 160.f}, {1.f, 0.4f, 0.4f, 1.f});

  Label& countdown = label(engine, root, "AdCountdown", "", 30.f, {320.f, 44.f}, {24.f, -24.f});
  countdown.anchor = {0.f, 1.f};
  countdown.pivot = {0.f, 1.f};
  countdown.alignment = TextAlign::Left;

  ProgressBar& progress = addWidget<ProgressBar>(engine, root, "Progress", {1000.f, 10.f}, {0.f, -300.f}, {1.f, 1.f, 1.f, 1.f});
  progress.fillColor = {0.95f, 0.7f, 0.15f, 1.f};
  progress.backColor = {0.3f, 0.3f, 0.3f, 1.f};
  progress.raycastTarget = false;

  Button& skip = cornerButton(engine, root, "AdSkipButton", "SKIP", {160.f, 60.f}, std::move(onSkip));
  VideoOverlay v{&root, &countdown, &progress, &picture, &skip};
  // Fills the widgets before the first real update: with 0 of 1 second gone the countdown reads
  // "Video ends in 1 s", the bar is empty and the picture stands in the middle.
  showVideoProgress(v, 0.f, 1.f);
  return v;
}

void showVideoProgress(VideoOverlay& overlay, float elapsed, float length) {
  const float left = std::max(0.f, length - elapsed);
  // Rounded up, so 4.2 s into a 15 s video leaves 10.8 and shows 11; 0 appears only once the whole
  // length has passed, and a late call stays at 0.
  if (Label* l = overlay.countdown.get()) l->text = "Video ends in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
  // A length of zero shows a full bar instead of dividing by zero.
  if (ProgressBar* p = overlay.progress.get()) p->setValueWithoutNotify(length > 0.f ? elapsed / length : 1.f);
  // The picture swings 300 units to either side, one full swing in about 4.8 s (2 pi / 1.3). Only
  // x is written, so its height stays as built.
  if (Image* pic = overlay.picture.get()) pic->offset.x = 300.f * std::sin(elapsed * 1.3f);
}

// Clears the caller's reference as well, so a second call finds null and does nothing.
void removeOverlay(Engine& engine, Ref<SceneObject>& root) {
  if (SceneObject* o = root.get()) engine.destroy(*o);
  root = nullptr;
}

}  // namespace hf
