// The base of every on-screen widget: a rectangle placed on its canvas by anchors, size and offset,
// under the widgets above it in the hierarchy. Holds state only; drawing is the renderer's.
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hf {

class Canvas;

class UiElement : public Component {
  HF_ABSTRACT_COMPONENT(UiElement, Component)
 public:
  static void reflect(Reflector& r);

  // In canvas units (the reference resolution of the canvas, see Canvas): anchor in 0..1 of the parent
  // rectangle, pivot in 0..1 of this one, size and offset in units.
  Vec2 anchor{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 size{100.f, 30.f};
  Vec2 offset{0.f, 0.f};
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
  // A stretched side spans the parent's side; `size` on that side is then added to the parent's
  // (0 fills it, -20 leaves 10 units each side) and the anchor on that side is not used.
  bool stretchWidth = false;
  bool stretchHeight = false;

  // The rectangle in canvas units (x, y of the lower-left corner; width, height), y up.
  // The object's local position (x, y) moves it and its local scale (x, y) scales it around the
  // pivot, so transform tweens move and pop widgets; objects in between that carry no widget pass
  // their parent's rectangle on, moved and scaled by their own transform.
  Vec4 canvasRect() const;
  // How much the transforms above and on this object scale it (for font sizes and outlines).
  Vec2 canvasScale() const;
  // The pivot's place in canvas units.
  Vec2 pivotPoint() const;
  bool containsCanvasPoint(const Vec2& p) const;
  // The canvas this widget is on (nearest above, or on its own object); null when there is none.
  Canvas* canvas() const;

  // Product of every CanvasGroup alpha above (and on) this object, times color.a.
  float effectiveAlpha() const;
  // Its own alpha, clamped to 0..1 (NaN reads as 0): effectiveAlpha() without the groups above.
  float ownAlpha() const { return color.a >= 0.f ? (color.a <= 1.f ? color.a : 1.f) : 0.f; }
  // False when a CanvasGroup above is not interactable or its alpha is 0.
  bool effectiveInteractable() const;
  // False when a CanvasGroup above lets the pointer through.
  bool effectiveBlocksRaycasts() const;
};

}  // namespace hf
