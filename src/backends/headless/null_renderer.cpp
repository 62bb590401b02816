// Counting renderer for headless runs.
#include "backends/headless/null_renderer.h"

#include "platform/core/log.h"

namespace hf {

NullRenderer::NullRenderer(Log* log, Vec2 size, std::string why, bool counts)
    : log_(log), size_(size), why_(std::move(why)), counts_(counts) {}

void NullRenderer::render(const FrameDesc& frame) {
  // Starts from zero so the counts cover this frame alone; only the frame number carries over from
  // last_.
  Counts c;
  c.frames = last_.frames + 1;
  c.meshes = frame.items.size();
  c.texts = frame.texts.size();
  c.particles = frame.particles.size();
  c.shadows = frame.shadows.size();
  c.lights = frame.lights.size();
  // Any kind other than Quad is counted as a text.
  for (const UiCommand& u : frame.ui) (u.kind == UiCommand::Kind::Quad ? c.uiQuads : c.uiTexts)++;
  last_ = c;
}

bool NullRenderer::readPixels(std::vector<std::uint8_t>&, int&, int&) { return false; }

// The log is optional; without one the call still returns false, just silently.
bool NullRenderer::screenshot(const std::string& path) {
  if (log_) log_->error("screenshot: " + path + " not written: nothing is drawn because " + why_);
  return false;
}

}  // namespace hf
