// Widgets that float over a point of the world (health bars, names): FloatingTextRoot marks the
// level's object under which they are made; FollowTarget keeps its widget over its target on screen.
#pragma once
#include <optional>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace hf {

class Camera;
class Canvas;
class CanvasGroup;
class Engine;
class UiElement;

class FloatingTextRoot : public Component {
  HF_COMPONENT(FloatingTextRoot, Component)
 public:
  static void reflect(Reflector& r);
  // The level's root of floating widgets (on an active object), or null when the level has none.
  static FloatingTextRoot* find(Engine& engine);
};

// Each lateUpdate moves its object so that its widget's pivot (or, without a widget, the middle of
// the rectangle it passes on) is over `target` + `worldOffset` as the active camera sees it. While the
// point is behind the camera the object is hidden through a CanvasGroup (alpha 0; the group's own
// alpha comes back when the point is in view again).
class FollowTarget : public Component {
  HF_COMPONENT(FollowTarget, Component)
 public:
  static void reflect(Reflector& r);
  Ref<SceneObject> target;
  Vec3 worldOffset{0.f};

  bool onScreen() const { return visible_; }
  void lateUpdate() override;

 private:
  void setVisible(bool v);
  void lookAround();
  bool visible_ = true;
  float shownAlpha_ = 1.f;
  // The canvas above it and its own widget, found again only when the engine's layout changed (many
  // floating bars place themselves every frame).
  struct Around {
    std::uint64_t layout = 0;
    const Canvas* canvas = nullptr;
    const UiElement* widget = nullptr;
    bool ownCanvas = false;
  };
  Around around_;
};

// The camera that draws: enabled, on an active object, the highest depth (the first of equals).
Camera* findActiveCamera(Engine& engine);
// Where a world point is on `canvas`, in canvas units; nothing when it is behind the camera.
std::optional<Vec2> worldToCanvas(const Camera& camera, const Canvas& canvas, const Vec3& world);

}  // namespace hf
