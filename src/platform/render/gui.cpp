// The GUI pass' queue of pictures and labels.
#include "platform/render/gui.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/render/render_system.h"

namespace hf {

// Queues one frame's pictures and labels as UiCommand entries. Callers give rectangles from the
// top-left corner, and toPixels turns them into the lower-left origin that the commands use.
// beginFrame has to run before a frame's drawing calls, since it sets the screen height used for
// that flip and empties the queue.
Gui* Gui::of(Engine& engine) {
  RenderSystem* rs = engine.system<RenderSystem>();
  return rs ? &rs->gui() : nullptr;
}

void Gui::beginFrame(const Vec2& screen) {
  screen_ = screen;
  commands_.clear();
}

// On a screen 720 high, y 20 with height 16 becomes 720 - 20 - 16 = 684, the rectangle's lower
// edge.
Vec4 Gui::toPixels(const Vec4& rect) const { return {rect.x, screen_.y - rect.y - rect.w, rect.z, rect.w}; }

void Gui::drawTexture(const Vec4& rect, std::string_view texture, const Color& tint) {
  UiCommand c;
  c.kind = UiCommand::Kind::Quad;
  c.rect = toPixels(rect);
  c.color = tint;
  // Half the shorter side caps the radius, so a bar 8 pixels high gets 4 instead of 6.
  c.cornerRadius = std::min(6.f, 0.5f * std::min(rect.z, rect.w));
  if (texture == "rounded") c.shape = UiShape::Rounded;
  else if (texture == "circle") c.shape = UiShape::Circle;
  else if (!texture.empty() && texture != "white" && reported_.insert(std::string(texture)).second && log_)
    log_->warning("GUI: no picture named \"" + std::string(texture) + "\"; drawing a plain rectangle");
  commands_.push_back(std::move(c));
}

void Gui::label(const Vec4& rect, std::string_view text, float size, const Color& color, TextAlign align) {
  if (text.empty()) return;
  UiCommand c;
  c.kind = UiCommand::Kind::Text;
  c.rect = toPixels(rect);
  c.color = color;
  c.text = std::string(text);
  c.fontPixels = size;
  c.align = align;
  commands_.push_back(std::move(c));
}

}  // namespace hf
