// Turns the retained UI (every active canvas and its widgets) into the frame's 2D draw commands, and
// maps canvas units to screen pixels. Pure code: tests read the commands without a GPU.
#pragma once
#include <span>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/frame.h"

namespace hf {

class Canvas;
class Engine;
class SceneObject;

// A canvas covers the whole screen from its lower-left corner, at Canvas::scaleFor(screen) pixels per
// unit (its units grow along the screen's longer side, see Canvas).
struct CanvasMapping {
  float scale = 1.f;
  Vec4 toScreen(const Vec4& canvasRect) const {
    return {canvasRect.x * scale, canvasRect.y * scale, canvasRect.z * scale, canvasRect.w * scale};
  }
};
CanvasMapping canvasMapping(const Canvas& canvas, const Vec2& screen);

// The objects the UI pass visits: those holding an enabled widget and every object above them (a
// subtree without one draws nothing, so a canvas with many hidden widgets, such as floating bars that
// rest with their widget switched off, costs only what shows). Found again each frame; a caller that
// keeps one from frame to frame allocates nothing once its screens have settled.
class UiVisits {
 public:
  using Edge = std::pair<const SceneObject*, const SceneObject*>;  // parent, child
  void build(Engine& engine);
  // The children of `o` worth a visit, in their order.
  std::span<const Edge> childrenOf(const SceneObject& o) const;

 private:
  std::vector<Edge> edges_;  // by parent, then by the child's place among its siblings
};

// Appends the canvases' commands: canvases by sort order (file order among equals), the widgets of
// each depth first in hierarchy order, then the keyboard focus' frame when it shows. A canvas
// nested in another is drawn as a canvas of its own.
void buildUiCommands(Engine& engine, const Vec2& screen, std::vector<UiCommand>& out, UiVisits* visits = nullptr);

}  // namespace hf
