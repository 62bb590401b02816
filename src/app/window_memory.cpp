// Reading and writing the remembered window in the preference store.
#include "app/window_memory.h"

#include <optional>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"

namespace hf {

namespace {

constexpr const char* kX = "Window.X";
constexpr const char* kY = "Window.Y";
constexpr const char* kWidth = "Window.Width";
constexpr const char* kHeight = "Window.Height";
constexpr const char* kFullscreen = "Window.Fullscreen";
constexpr int kFarthest = 1 << 20;  // screen coordinates beyond any desktop

// Reads one whole number, or nothing. A missing key is normal on a first run and passes silently,
// while a wrong type or range is logged. The fallback low - 1 lies outside the range, so it can't
// pass as a stored value: for the fullscreen key (0 to 1) it is -1.
std::optional<int> stored(const PrefStore& prefs, Log& log, const char* key, int low, int high) {
  if (!prefs.hasKey(key)) return std::nullopt;
  const std::int32_t v = prefs.getInt(key, low - 1);
  if (prefs.typeOf(key) != PrefType::Int || v < low || v > high) {
    log.warning(std::string("the stored ") + key + " is not a whole number from " + std::to_string(low) + " to " +
                std::to_string(high) + "; the window opens without it");
    return std::nullopt;
  }
  return v;
}

// Holds only a reference, so the store must outlive the listener and whoever shares it.
class StoreWriter final : public WindowPlacementListener {
 public:
  explicit StoreWriter(PrefStore& prefs) : prefs_(prefs) {}
  void windowPlaced(const WindowPlacement& p) override {
    // Without a position the old X and Y stay stored while the size is still updated.
    if (p.hasPosition) {
      prefs_.setInt(kX, p.x);
      prefs_.setInt(kY, p.y);
    }
    prefs_.setInt(kWidth, p.width);
    prefs_.setInt(kHeight, p.height);
    prefs_.setInt(kFullscreen, p.fullscreen ? 1 : 0);
  }

 private:
  PrefStore& prefs_;
};

}  // namespace

WindowSettings rememberedWindowSettings(const PrefStore& prefs, Log& log, const CommandLine& o) {
  WindowSettings ws;
  ws.width = o.width;
  ws.height = o.height;
  const auto x = stored(prefs, log, kX, -kFarthest, kFarthest);
  const auto y = stored(prefs, log, kY, -kFarthest, kFarthest);
  // A position counts only as a pair; one bad coordinate drops both.
  if (x && y) {
    ws.hasPosition = true;
    ws.x = *x;
    ws.y = *y;
  }
  if (!o.sizeGiven) {
    const auto w = stored(prefs, log, kWidth, kMinWindowWidth, 16384);
    const auto h = stored(prefs, log, kHeight, kMinWindowHeight, 16384);
    // If either is missing or bad, the command line's size stays, 1280 by 720 by default.
    if (w && h) {
      ws.width = *w;
      ws.height = *h;
    }
  }
  // Either option overrules the stored state: --windowed alone gives false here.
  if (o.fullscreen || o.windowed) ws.fullscreen = o.fullscreen;
  else if (const auto f = stored(prefs, log, kFullscreen, 0, 1)) ws.fullscreen = *f == 1;
  return ws;
}

std::shared_ptr<WindowPlacementListener> windowPlacementWriter(PrefStore& prefs) {
  return std::make_shared<StoreWriter>(prefs);
}

}  // namespace hf
