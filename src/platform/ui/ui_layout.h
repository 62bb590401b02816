// Where widgets sit on their canvas: the rectangle and scale each object gives the objects under it.
// The renderer and the pointer's hit tests read the same numbers through UiElement::canvasRect().
#pragma once
#include "platform/core/math.h"

namespace hf {

class SceneObject;
class UiElement;

struct UiPlacement {
  Vec4 rect{0, 0, 0, 0};  // x, y of the lower-left corner, width, height, in canvas units
  Vec2 scale{1, 1};       // how much the transforms above scale the contents
};

// The placement that `o` gives its children: its canvas' full rectangle when it carries a Canvas,
// its widget's rectangle when it carries one, else its parent's, moved and scaled by its transform.
UiPlacement placementForChildren(const SceneObject& o);
// The placement that `o` itself is laid out in.
UiPlacement placementAbove(const SceneObject& o);
// The placement of the widget `e` on its object.
UiPlacement placementOf(const UiElement& e);
// The placement of `o` (with its widget `e`, or none) inside `above`, the placement it is laid out in;
// `isCanvas` says whether `o` carries a Canvas (whose transform does not move what is on it).
UiPlacement placementWithin(const SceneObject& o, const UiElement* e, const UiPlacement& above, bool isCanvas);

}  // namespace hf
