// The base of every on-screen widget: a rectangle placed on its canvas by anchors, size and offset,
// under the widgets above it in the hierarchy. Holds state only; drawing is the renderer's.
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hf {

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

  // The rectangle in canvas units (x, y of the lower-left corner; width, height), y up.
  Vec4 canvasRect() const;
  // Product of every CanvasGroup alpha above (and on) this object, times color.a.
  float effectiveAlpha() const;
  // False when a CanvasGroup above is not interactable or its alpha is 0.
  bool effectiveInteractable() const;
};

}  // namespace hf
