// Placement and the effective alpha and interactability of widgets.
#include "platform/ui/ui_element.h"

#include "platform/core/field_codecs.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/widgets.h"

namespace hf {

void UiElement::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("anchor", &UiElement::anchor)
      .field("pivot", &UiElement::pivot)
      .field("size", &UiElement::size)
      .field("offset", &UiElement::offset)
      .field("color", &UiElement::color)
      .field("raycastTarget", &UiElement::raycastTarget)
      .field("stretchWidth", &UiElement::stretchWidth)
      .field("stretchHeight", &UiElement::stretchHeight);
}

Vec4 UiElement::canvasRect() const { return placementOf(*this).rect; }

Vec2 UiElement::canvasScale() const { return placementOf(*this).scale; }

Vec2 UiElement::pivotPoint() const {
  const Vec4 r = canvasRect();
  // Holds for a flipped widget too, because the layout sets x to the pivot's place minus pivot
  // times width. With pivot 0.5, width -100 and the pivot at 0, x is 50, and 50 + 0.5 * -100 gives
  // 0 again.
  return {r.x + pivot.x * r.z, r.y + pivot.y * r.w};
}

bool UiElement::containsCanvasPoint(const Vec2& p) const {
  // Works on a copy. A rectangle with x 50 and width -100 becomes x -50 and width 100; without
  // this no point could pass the test below. Points on the edges count as inside.
  Vec4 r = canvasRect();
  // A negative scale flips the rectangle; it still covers the same ground.
  if (r.z < 0) r.x += r.z, r.z = -r.z;
  if (r.w < 0) r.y += r.w, r.w = -r.w;
  return p.x >= r.x && p.x <= r.x + r.z && p.y >= r.y && p.y <= r.y + r.w;
}

Canvas* UiElement::canvas() const { return object().getComponentInParent<Canvas>(); }

float UiElement::effectiveAlpha() const {
  const float own = ownAlpha();
  if (const CanvasGroup* g = object().getComponentInParent<CanvasGroup>()) return own * g->effectiveAlpha();
  return own;
}

// Asks the nearest group for its effective answer; a widget with no group is interactable.
bool UiElement::effectiveInteractable() const {
  const CanvasGroup* g = object().getComponentInParent<CanvasGroup>();
  return !g || g->effectiveInteractable();
}

bool UiElement::effectiveBlocksRaycasts() const {
  const CanvasGroup* g = object().getComponentInParent<CanvasGroup>();
  return !g || g->effectiveBlocksRaycasts();
}

}  // namespace hf
