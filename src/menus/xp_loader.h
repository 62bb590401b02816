// The loader scene's component: every change of scene passes through it. It waits 2 s, loads the
// scene named in XPSettings::CurrentLevelToLoad asynchronously and draws the load's progress as a thin
// white bar along the bottom edge of the screen. A name that is empty or names no scene of the build
// is shown to the player for a moment, and the main menu is loaded instead.
#pragma once
#include <memory>
#include <string>

#include "platform/core/async_operation.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hf {

class XPLoader : public Component {
  HF_COMPONENT(XPLoader, Component)
 public:
  static void reflect(Reflector& r);
  static constexpr float kWaitSeconds = 2.f;

  // The bar on a screen of w x h pixels at progress p: x, y from the top-left corner, width, height.
  // It runs past the bottom edge, so what shows is h/80 pixels (whole pixels) along the bottom.
  static Vec4 barRect(float w, float h, float p);

  // Puts the clock back to normal speed: a paused level or its start panel leaves the time scale near
  // zero, and the 2 s wait counts scaled time.
  void awake() override;
  void start() override;
  void onGui() override;
  Routine LoadMainMenu();

  const AsyncOperation* loading() const { return m_loader.get(); }
  // Whether a load failed, and the name it was given (which may be empty).
  bool failed() const { return hasFailed_; }
  const std::string& failedScene() const { return failed_; }

 private:
  bool canLoad(const std::string& scene) const;
  std::shared_ptr<const AsyncOperation> m_loader;
  std::string m_whiteTexture;  // the GUI's plain white picture: a 1 x 1 opaque white texture
  std::string failed_;
  bool hasFailed_ = false;
};

}  // namespace hf
