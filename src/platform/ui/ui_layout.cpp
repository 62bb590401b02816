#include "platform/ui/ui_layout.h"

#include "platform/core/scene_object.h"
#include "platform/ui/widgets.h"

namespace hf {

namespace {

constexpr Vec2 kNoCanvasSize{1280.f, 720.f};  // widgets with no canvas above: a default canvas

struct Layout {
  Vec2 anchor, pivot, size, offset;
  bool stretch[2];
};

UiPlacement place(const UiPlacement& parent, const Layout& l, const Vec2& localPosition, const Vec2& localScale) {
  UiPlacement out;
  out.scale = parent.scale * localScale;
  for (int a = 0; a < 2; ++a) {
    const float k = parent.scale[a];
    const float parentMin = parent.rect[a];
    const float parentLen = parent.rect[2 + a];
    // A stretched side takes the parent's side in the parent's own units (a parent scaled to 0 has none).
    const float localLen = l.stretch[a] ? (k != 0.f ? parentLen / k : 0.f) + l.size[a] : l.size[a];
    const float len = localLen * out.scale[a];
    const float anchor = l.stretch[a] ? l.pivot[a] : l.anchor[a];
    const float pivotPos = parentMin + anchor * parentLen + (l.offset[a] + localPosition[a]) * k;
    out.rect[a] = pivotPos - l.pivot[a] * len;
    out.rect[2 + a] = len;
  }
  return out;
}

Layout layoutOf(const UiElement& e) {
  return {e.anchor, e.pivot, e.size, e.offset, {e.stretchWidth, e.stretchHeight}};
}

// An object with no widget fills its parent, centred, so only its transform moves and scales it.
const Layout kPassThrough{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f}, {true, true}};

UiPlacement placeOn(const SceneObject& o, const UiElement* e, const UiPlacement& parent, bool isCanvas) {
  // The canvas object is the screen itself: its transform does not move what is on it.
  const bool useTransform = !isCanvas;
  const Vec2 lp = useTransform ? Vec2(o.transform().localPosition()) : Vec2(0.f);
  const Vec2 ls = useTransform ? Vec2(o.transform().localScale()) : Vec2(1.f);
  return place(parent, e ? layoutOf(*e) : kPassThrough, lp, ls);
}

}  // namespace

UiPlacement placementAbove(const SceneObject& o) {
  if (const Canvas* c = o.getComponent<Canvas>()) return {c->fullRect(), {1, 1}};
  if (const SceneObject* p = o.parent()) return placementForChildren(*p);
  return {{0, 0, kNoCanvasSize.x, kNoCanvasSize.y}, {1, 1}};
}

UiPlacement placementForChildren(const SceneObject& o) {
  const UiPlacement above = placementAbove(o);
  const UiElement* e = o.getComponent<UiElement>();
  const bool isCanvas = o.getComponent<Canvas>() != nullptr;
  if (!e && isCanvas) return above;
  return placeOn(o, e, above, isCanvas);
}

UiPlacement placementWithin(const SceneObject& o, const UiElement* e, const UiPlacement& above, bool isCanvas) {
  return placeOn(o, e, above, isCanvas);
}

UiPlacement placementOf(const UiElement& e) {
  const SceneObject& o = e.object();
  return placeOn(o, &e, placementAbove(o), o.getComponent<Canvas>() != nullptr);
}

}  // namespace hf
