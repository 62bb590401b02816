// The renderer of headless runs, tests and benches: draws nothing, counts what each frame would draw,
// and has a fixed screen size. Counting, it is handed every frame the render system builds for a GL
// window (scene, lights, shadows, culling, UI and GUI commands), and leaves out only the GL
// renderer's own work (vertex buffers for texts and UI, sorting, GPU calls). Told not to count, as the
// headless game's is, it is given no frames at all. A screenshot fails with one clear message.
#pragma once
#include <string>

#include "platform/render/renderer.h"

namespace hf {

class Log;

class NullRenderer : public Renderer {
 public:
  // `why` says why nothing is drawn (shown when a screenshot is asked for).
  explicit NullRenderer(Log* log = nullptr, Vec2 size = {1280.f, 720.f}, std::string why = "the run has no display",
                        bool counts = true);

  std::string_view name() const override { return "null"; }
  bool wantsFrames() const override { return counts_; }
  Vec2 drawableSize() const override { return size_; }
  void setDrawableSize(Vec2 s) { size_ = s; }
  void render(const FrameDesc& frame) override;
  bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
  bool screenshot(const std::string& path) override;

  struct Counts {
    int frames = 0;
    std::size_t meshes = 0, texts = 0, particles = 0, shadows = 0, lights = 0, uiQuads = 0, uiTexts = 0;
  };
  const Counts& last() const { return last_; }  // what the last frame held
  int frames() const { return last_.frames; }

 private:
  Log* log_;
  Vec2 size_;
  std::string why_;
  bool counts_;
  Counts last_;
};

}  // namespace hf
