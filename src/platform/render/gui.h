// The immediate-mode GUI pass: from Component::onGui, components queue pictures and labels for this
// frame only; they are drawn over the canvases. Rectangles are in drawable pixels from the top-left
// corner of the screen, y down: (x, y, width, height).
//
//   void LoaderBar::onGui() {
//     if (Gui* gui = Gui::of(engine())) gui->drawTexture({20, 20, 300 * progress, 16}, "rounded", barColor);
//   }
#pragma once
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/frame.h"

namespace hf {

class Engine;
class Log;

class Gui {
 public:
  // The GUI of the engine's render system, or null when the engine has none.
  static Gui* of(Engine& engine);

  // A built-in picture: "" or "white" (a plain rectangle), "rounded", "circle". Other names draw a
  // plain rectangle and are reported once.
  void drawTexture(const Vec4& rect, std::string_view texture, const Color& tint = Color(1.f));
  void label(const Vec4& rect, std::string_view text, float size = 16.f, const Color& color = Color(1.f),
             TextAlign align = TextAlign::Left);
  Vec2 screenSize() const { return screen_; }

  // Render side: a new frame of `screen` pixels; the commands queued since, in the renderer's frame.
  void beginFrame(const Vec2& screen);
  const std::vector<UiCommand>& commands() const { return commands_; }
  void setLog(Log* log) { log_ = log; }

 private:
  Vec4 toPixels(const Vec4& rect) const;
  std::vector<UiCommand> commands_;
  Vec2 screen_{1280.f, 720.f};
  Log* log_ = nullptr;
  std::unordered_set<std::string> reported_;
};

}  // namespace hf
