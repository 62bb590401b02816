// Placing floating widgets over world points through the active camera.
#include "platform/ui/floating_text.h"

#include "platform/ui/ui_system.h"

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/render/camera_math.h"
#include "platform/render/render_components.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/widgets.h"

namespace hf {

void FloatingTextRoot::reflect(Reflector& r) { Base::reflect(r); }

FloatingTextRoot* FloatingTextRoot::find(Engine& engine) {
  const auto& roots = engine.kinds().enabled<FloatingTextRoot>().inSceneOrder();
  return roots.empty() ? nullptr : static_cast<FloatingTextRoot*>(roots.front());
}

Camera* findActiveCamera(Engine& engine) {
  Camera* best = nullptr;
  for (Component* c : engine.kinds().enabled<Camera>().inSceneOrder()) {
    auto* camera = static_cast<Camera*>(c);
    if (!best || camera->depth > best->depth) best = camera;
  }
  return best;
}

std::optional<Vec2> worldToCanvas(const Camera& camera, const Canvas& canvas, const Vec3& world) {
  const Vec2 screen = canvas.screenPixels();
  const auto pixel = worldToScreen(camera.viewProjection(screen), world, screen);  // y up, from the lower left
  if (!pixel) return std::nullopt;
  return Vec2(pixel->x, pixel->y) / canvas.scaleFor(screen);
}

void FollowTarget::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("target", &FollowTarget::target).field("worldOffset", &FollowTarget::worldOffset);
}

void FollowTarget::lateUpdate() {
  SceneObject* t = target.get();
  UiSystem* ui = engine().system<UiSystem>();
  Camera* camera = ui ? ui->activeCamera() : findActiveCamera(engine());
  lookAround();
  const Canvas* canvas = around_.canvas;
  if (!t || !camera || !canvas) {
    setVisible(t != nullptr && canvas != nullptr);  // a bar whose target is gone shows nothing
    return;
  }
  const auto point = worldToCanvas(*camera, *canvas, t->transform().position() + worldOffset);
  setVisible(point.has_value());
  if (!point) return;
  lookAround();  // hiding may have given it a canvas group
  // Move by the difference between where it is and where it should be, in its parent's units.
  SceneObject& me = object();
  const SceneObject* parent = me.parent();
  // The placement it is laid out in, worked out once: the rest follows from it.
  const UiPlacement above = around_.ownCanvas || !parent ? placementAbove(me) : placementForChildren(*parent);
  Vec2 now;
  if (const UiElement* e = around_.widget) {
    const Vec4 r = placementWithin(me, e, above, around_.ownCanvas).rect;
    now = {r.x + e->pivot.x * r.z, r.y + e->pivot.y * r.w};
  } else {
    const Vec4 r = around_.ownCanvas ? above.rect : placementWithin(me, nullptr, above, false).rect;
    now = {r.x + r.z * 0.5f, r.y + r.w * 0.5f};
  }
  const Vec2 k = above.scale;
  if (k.x == 0.f || k.y == 0.f) return;
  const Vec2 delta = (*point - now) / k;
  Vec3 lp = me.transform().localPosition();
  me.transform().setLocalPosition({lp.x + delta.x, lp.y + delta.y, lp.z});
}

void FollowTarget::lookAround() {
  const std::uint64_t layout = engine().layoutVersion();
  if (around_.layout == layout) return;
  SceneObject& me = object();
  around_ = {layout, me.getComponentInParent<Canvas>(), me.getComponent<UiElement>(), me.getComponent<Canvas>() != nullptr};
}

void FollowTarget::setVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  CanvasGroup* g = getComponent<CanvasGroup>();
  if (!v) {
    if (!g) g = object().addComponent<CanvasGroup>();
    shownAlpha_ = g->alpha;
    g->setAlpha(0.f);
  } else if (g) {
    g->setAlpha(shownAlpha_);
  }
}

}  // namespace hf
