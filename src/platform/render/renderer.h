// The drawing backend seam: a renderer draws a frame description and can hand back its last frame.
// GlRenderer (backends/gl) draws with OpenGL; NullRenderer (backends/headless) only counts.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/frame.h"

namespace hf {

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual std::string_view name() const = 0;
  // The size of the surface in pixels (drawable pixels on high-DPI screens).
  virtual Vec2 drawableSize() const = 0;
  // Whether it draws frames at all; the render system describes none for a renderer that does not.
  virtual bool wantsFrames() const { return true; }
  // Draws the frame and shows it.
  virtual void render(const FrameDesc& frame) = 0;
  // Seconds the last render() spent handing the frame to the screen (the swap), apart from drawing
  // it; 0 for a renderer that shows nothing.
  virtual double lastPresentSeconds() const { return 0; }
  // The last frame's pixels as RGBA, rows from the top; false when there is no frame to read.
  virtual bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
  // Writes the last frame as a PNG file; false, with one logged message, when it cannot.
  virtual bool screenshot(const std::string& path) = 0;
};

}  // namespace hf
