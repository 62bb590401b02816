// The OpenGL renderer: draws a frame description into the window's back buffer and shows it, or, for a
// hidden window, into an off-screen target that keeps it for reading; a visible window's last frame is
// drawn again off-screen when it is read. Passes, in order: the clear (of the depth alone under a sky,
// which covers whatever the meshes leave), solid meshes (see GlMeshPass), the sky at the far plane,
// blob shadows, texts in the world, see-through meshes far to near, particles, then the UI and the GUI
// pass in one batch.
#pragma once
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/gl/flat_batch.h"
#include "backends/gl/font_atlas.h"
#include "backends/gl/gl_mesh_pass.h"
#include "platform/render/renderer.h"

namespace hf {

class FontBake;
class Log;
class SdlGlWindow;

class GlRenderer : public Renderer {
 public:
  // A renderer on the window's context; null with `error` when the context is too old or a shader
  // does not build. Its font atlas comes from `font` when given (baked meanwhile), else baked here.
  static std::unique_ptr<GlRenderer> create(std::shared_ptr<SdlGlWindow> window, Log& log, std::string& error,
                                            FontBake* font = nullptr);
  ~GlRenderer() override;

  std::string_view name() const override { return "gl"; }
  Vec2 drawableSize() const override;
  void render(const FrameDesc& frame) override;
  bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
  bool screenshot(const std::string& path) override;

  const std::string& description() const { return description_; }  // GL version and device
  std::size_t meshUploads() const { return meshPass_.cache().uploads(); }
  std::size_t drawCalls() const { return drawCalls_; }  // in the last frame
  double lastPresentSeconds() const override { return presentSeconds_; }

 private:
  GlRenderer(std::shared_ptr<SdlGlWindow> window, Log& log);
  bool init(std::string& error, FontBake* font);
  void ensureTarget(int width, int height);
  void drawFrame(const FrameDesc& f, GLuint target, int width, int height);
  void drawSky(const FrameDesc& f, const Mat4& viewProjection);
  void drawShadows(const FrameDesc& f, const Mat4& viewProjection);
  void drawParticles(const FrameDesc& f, const Mat4& viewProjection);
  void drawFlat(const Mat4& transform, bool depthTest);
  void setFog(GLuint program, const FrameDesc& f);

  std::shared_ptr<SdlGlWindow> window_;
  Log& log_;
  std::string description_;
  bool gles_ = false;
  std::unique_ptr<FontAtlas> font_ = std::make_unique<FontAtlas>();
  GlMeshPass meshPass_{log_};
  FlatBatch flat_;

  struct Programs {
    GLuint sky = 0, shadow = 0, particle = 0, flat = 0;
  } programs_;
  GLuint emptyVao_ = 0, quadVao_ = 0, quadCorners_ = 0;  // a unit quad for instanced discs and particles
  GLuint instances_ = 0, flatVao_ = 0, flatVertices_ = 0, flatIndices_ = 0, atlas_ = 0;
  std::size_t flatIndexQuads_ = 0;
  GLuint framebuffer_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
  int targetWidth_ = 0, targetHeight_ = 0;
  bool haveFrame_ = false;
  FrameDesc lastFrame_;  // what a visible window showed last
  std::size_t drawCalls_ = 0;
  double presentSeconds_ = 0;
  std::uint64_t frames_ = 0;
  std::vector<float> scratch_;
};

}  // namespace hf
