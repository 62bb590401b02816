// Tweens of UI and transform values over scaled or real time, with completion callbacks.
// Real-time tweens keep running while the game is paused (panels fade in over a paused level).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/engine_system.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace hf {

class Engine;
class SceneObject;
class CanvasGroup;
class UiElement;

enum class TweenTime { Scaled, Real };
enum class Ease { Linear = 0, InOutQuad = 1, OutBack = 2, OutQuad = 3 };

// The eased share (0..1 in, about 0..1 out; OutBack overshoots a little) of a tween at share t.
float applyEase(Ease e, float t);

struct TweenId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

class TweenSystem : public EngineSystem {
 public:
  explicit TweenSystem(Engine& engine);
  ~TweenSystem() override;

  // A new tween of a value replaces a running one of the same value on the same target.
  TweenId alpha(CanvasGroup& g, float to, float seconds, TweenTime time = TweenTime::Real,
                std::function<void()> onComplete = {}, float delay = 0.f);
  // The alpha of one widget's colour; the same value as its colour tween, so each replaces the other.
  TweenId alpha(UiElement& e, float to, float seconds, TweenTime time = TweenTime::Real,
                std::function<void()> onComplete = {}, float delay = 0.f);
  TweenId color(UiElement& e, const Color& to, float seconds, TweenTime time = TweenTime::Real,
                std::function<void()> onComplete = {}, float delay = 0.f);
  TweenId localPosition(SceneObject& o, const Vec3& to, float seconds, TweenTime time = TweenTime::Scaled,
                        std::function<void()> onComplete = {}, float delay = 0.f, Ease ease = Ease::InOutQuad);
  TweenId localScale(SceneObject& o, const Vec3& to, float seconds, TweenTime time = TweenTime::Scaled,
                     std::function<void()> onComplete = {}, float delay = 0.f, Ease ease = Ease::InOutQuad);
  // A plain number, for anything else (the setter is called each frame with the eased value).
  TweenId value(Ref<SceneObject> owner, float from, float to, float seconds, TweenTime time,
                std::function<void(float)> set, std::function<void()> onComplete = {}, float delay = 0.f,
                Ease ease = Ease::Linear);

  // Alpha and colour tweens run linear unless told otherwise; false when the tween is not running.
  bool setEase(TweenId id, Ease ease);
  // Ends without the completion call, leaving the value where it is.
  void cancel(TweenId id);
  void cancelAll(const SceneObject& o);
  bool running(TweenId id) const;
  std::size_t count() const;

  void afterRoutines() override;  // advances every tween
  void sceneUnloading() override;

 private:
  struct Impl;
  Engine& engine_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace hf
