// Canvases (screen scaling) and canvas groups (alpha, interactable and blocking down a subtree).
#include <algorithm>
#include <cmath>

#include "platform/core/field_codecs.h"
#include "platform/ui/ui_codecs.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace hf {

namespace {
// Converts between screen pixels and canvas units, and works out what nested groups do to a
// subtree. The conversions rest on scaleFor(), which falls back to 1 when a size is zero, negative
// or not finite, so a window without a size still gets an answer. The group queries climb from
// parent to parent, each group combining its own setting with the answer from above.
bool usable(Vec2 v) { return v.x > 0.f && v.y > 0.f && std::isfinite(v.x) && std::isfinite(v.y); }
float clampAlpha(float a) { return a >= 0.f ? (a <= 1.f ? a : 1.f) : 0.f; }  // NaN reads as 0

// The nearest enabled group strictly above `o`.
const CanvasGroup* groupAbove(const SceneObject& o) {
  for (const SceneObject* p = o.parent(); p; p = p->parent())
    if (const CanvasGroup* g = p->getComponent<CanvasGroup>()) return g;
  return nullptr;
}
}  // namespace

void Canvas::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("referenceSize", &Canvas::referenceSize)
      .field("sortOrder", &Canvas::sortOrder)
      .field("navigation", &Canvas::navigation);
}

float Canvas::scaleFor(Vec2 screen) const {
  if (!usable(screen) || !usable(referenceSize)) return 1.f;
  // The smaller ratio lets the whole reference area fit: 1280 x 720 on 1920 x 1200 gives min(1.5,
  // 1.67) = 1.5, and unitsFor() then reports 1280 x 800.
  return std::min(screen.x / referenceSize.x, screen.y / referenceSize.y);
}

Vec2 Canvas::unitsFor(Vec2 screen) const {
  if (!usable(screen)) return usable(referenceSize) ? referenceSize : Vec2(1280.f, 720.f);
  return screen / scaleFor(screen);
}

Vec2 Canvas::screenToCanvas(Vec2 pixel, Vec2 screen) const {
  const float s = scaleFor(screen);
  const float h = usable(screen) ? screen.y : unitsFor(screen).y;
  // Pixels count y from the top and units from the bottom, hence the flip. At scale 1.5 on a
  // screen 1200 high, pixel (960, 300) becomes unit (640, 600).
  return {pixel.x / s, (h - pixel.y) / s};
}

Vec2 Canvas::canvasToScreen(Vec2 unit, Vec2 screen) const {
  const float s = scaleFor(screen);
  const float h = usable(screen) ? screen.y : unitsFor(screen).y;
  return {unit.x * s, h - unit.y * s};
}

Vec2 Canvas::screenPixels() const {
  const Vec2 s = screenSizeFor(engine());
  return usable(s) ? s : unitsFor({0, 0});
}

Vec4 Canvas::fullRect() const {
  const Vec2 u = unitsFor(screenPixels());
  return {0.f, 0.f, u.x, u.y};
}

void CanvasGroup::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("alpha", &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .method("SetAlpha", &CanvasGroup::setAlpha);
}

void CanvasGroup::setAlpha(float a) { alpha = clampAlpha(a); }

// A disabled group counts as not there; the values of the groups above multiply in.
float CanvasGroup::effectiveAlpha() const {
  const CanvasGroup* above = groupAbove(object());
  // Clamped on reading too, as the reflected field can be set without setAlpha().
  const float mine = enabled() ? clampAlpha(alpha) : 1.f;
  return above ? mine * above->effectiveAlpha() : mine;
}

bool CanvasGroup::effectiveInteractable() const {
  // A group faded to zero takes no input, even with interactable set.
  if (enabled() && (!interactable || clampAlpha(alpha) <= 0.f)) return false;
  const CanvasGroup* above = groupAbove(object());
  return !above || above->effectiveInteractable();
}

bool CanvasGroup::effectiveBlocksRaycasts() const {
  // Alpha plays no part here: a fully faded group can still block.
  if (enabled() && !blocksRaycasts) return false;
  const CanvasGroup* above = groupAbove(object());
  return !above || above->effectiveBlocksRaycasts();
}

}  // namespace hf
