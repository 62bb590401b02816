// The GL passes of a frame, the off-screen target and reading it back.
#include "backends/gl/gl_renderer.h"

#include <algorithm>
#include <chrono>
#include <glm/gtc/type_ptr.hpp>

#include "backends/gl/font_bake.h"
#include "backends/gl/gl_program.h"
#include "backends/gl/gl_shaders.h"
#include "backends/gl/png_writer.h"
#include "backends/sdl/sdl_gl_window.h"
#include "platform/core/log.h"

namespace hf {

namespace {

constexpr GLsizei kFlatFloats = sizeof(FlatVertex) / sizeof(float);

// Replaces the buffer's whole storage, so earlier draws from it keep their data, and leaves the
// buffer bound to the target.
void upload(GLenum target, GLuint buffer, const void* data, std::size_t bytes) {
  glBindBuffer(target, buffer);
  glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
}

GLint at(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

}  // namespace

// Construction is split in two: the constructor makes no GL calls, and init does the work that can
// fail. When it fails, r is destroyed here and the destructor deletes whatever was made so far. A
// null font makes init load the fonts itself.
std::unique_ptr<GlRenderer> GlRenderer::create(std::shared_ptr<SdlGlWindow> window, Log& log, std::string& error,
                                               FontBake* font) {
  if (!window) {
    error = "no window to draw in";
    return nullptr;
  }
  std::unique_ptr<GlRenderer> r(new GlRenderer(std::move(window), log));
  if (!r->init(error, font)) return nullptr;
  return r;
}

GlRenderer::GlRenderer(std::shared_ptr<SdlGlWindow> window, Log& log) : window_(std::move(window)), log_(log) {}

// Checks the context, builds the programs, makes the buffers and vertex arrays, then uploads the
// font atlas. A context that is too old or a shader that does not build fails it; a missing font
// does not.
bool GlRenderer::init(std::string& error, FontBake* font) {
  // Each GL and epoxy query below asks the current context, so this comes first.
  window_->makeCurrent();
  gles_ = !epoxy_is_desktop_gl();
  const int version = epoxy_gl_version();
  const auto* glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  description_ = std::string(glVersion ? glVersion : "?") + " on " + (device ? device : "?");
  // epoxy gives the version as ten times the major plus the minor: desktop 3.2 is 32 and is
  // refused, ES 3.0 is 30 and passes.
  if (version < (gles_ ? 30 : 33)) {
    error = "OpenGL " + std::string(gles_ ? "ES 3.0" : "3.3") + " is needed; this context is " + description_;
    return false;
  }
  struct Source {
    // Points at the member that receives the program, so one loop can build all four; what it has
    // stored is deleted by the destructor if a later one fails.
    GLuint* program;
    const char *vertex, *fragment, *name;
  };
  const Source sources[] = {
      {&programs_.sky, shaders::kSkyVertex, shaders::kSkyFragment, "sky"},
      {&programs_.shadow, shaders::kShadowVertex, shaders::kShadowFragment, "shadow"},
      {&programs_.particle, shaders::kParticleVertex, shaders::kParticleFragment, "particle"},
      {&programs_.flat, shaders::kFlatVertex, shaders::kFlatFragment, "flat"},
  };
  if (!meshPass_.init(gles_, error)) {
    error = "the mesh shader does not build: " + error;
    return false;
  }
  for (const Source& s : sources) {
    *s.program = buildProgram(s.vertex, s.fragment, gles_, error);
    if (!*s.program) {
      error = std::string("the ") + s.name + " shader does not build: " + error;
      return false;
    }
  }

  // A core context draws nothing without a vertex array bound, even when no attribute is read;
  // drawSky uses this one.
  glGenVertexArrays(1, &emptyVao_);
  // Shared by shadows and particles, which each refill it before drawing.
  glGenBuffers(1, &instances_);
  // The unit quad of discs and particles, as a triangle strip.
  const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glGenVertexArrays(1, &quadVao_);
  glBindVertexArray(quadVao_);
  glGenBuffers(1, &quadCorners_);
  glBindBuffer(GL_ARRAY_BUFFER, quadCorners_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);

  glGenVertexArrays(1, &flatVao_);
  glBindVertexArray(flatVao_);
  glGenBuffers(1, &flatVertices_);
  glGenBuffers(1, &flatIndices_);
  // The vertex array does not record this binding itself; each glVertexAttribPointer below
  // captures it. The index buffer's binding is recorded, so it must be made while flatVao_ is
  // bound.
  glBindBuffer(GL_ARRAY_BUFFER, flatVertices_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, flatIndices_);
  const GLsizei stride = kFlatFloats * sizeof(float);
  // Floats per attribute, in FlatVertex's order: they start at floats 0, 3, 5 and 9 and take up
  // 13. A change to FlatVertex has to be matched here and in the flat shader's locations.
  const GLint sizes[] = {3, 2, 4, 4};
  std::size_t offset = 0;
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset * sizeof(float)));
    offset += static_cast<std::size_t>(sizes[i]);
  }
  // Unbound so that a later index buffer binding cannot change flatVao_.
  glBindVertexArray(0);

  std::string fontError;
  // Taking the atlas waits for the bake, so it comes after the shader builds, which can run
  // alongside it. The FontBake gives its atlas away here and cannot be asked again.
  if (font) {
    font_ = font->take(fontError);
  } else {
    font_ = std::make_unique<FontAtlas>();
    font_->load(FontAtlas::kRegularPath, FontAtlas::kBoldPath, fontError);
  }
  if (!font_->loaded()) log_.error("GL renderer: " + fontError + "; texts are not drawn");
  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  // The atlas has one byte per pixel and no padding between rows. With GL's default alignment of
  // 4, a width of 510 would be read as rows of 512 and the picture would slant.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const std::uint8_t blank = 0;
  // Without a font the texture is a single zero pixel, so drawFlat still has a complete texture to
  // bind.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_->loaded() ? font_->width() : 1, font_->loaded() ? font_->height() : 1, 0,
               GL_RED, GL_UNSIGNED_BYTE, font_->loaded() ? font_->pixels().data() : &blank);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  log_.info("GL renderer: " + description_);
  return true;
}

// The context is made current before anything is deleted, also for meshPass_, whose destructor
// runs after this body. Names that are still 0 are ignored by GL's delete calls, so a renderer
// whose init stopped halfway can be destroyed too.
GlRenderer::~GlRenderer() {
  window_->makeCurrent();
  for (GLuint p : {programs_.sky, programs_.shadow, programs_.particle, programs_.flat})
    if (p) glDeleteProgram(p);
  const GLuint arrays[] = {emptyVao_, quadVao_, flatVao_};
  glDeleteVertexArrays(3, arrays);
  const GLuint buffers[] = {quadCorners_, instances_, flatVertices_, flatIndices_};
  glDeleteBuffers(4, buffers);
  glDeleteTextures(1, &atlas_);
  glDeleteFramebuffers(1, &framebuffer_);
  const GLuint renderbuffers[] = {colorBuffer_, depthBuffer_};
  glDeleteRenderbuffers(2, renderbuffers);
}

Vec2 GlRenderer::drawableSize() const { return window_->drawableSize(); }

// Makes the off-screen target on first use and gives it new storage only when the size changes;
// the names stay the same, so the destructor has one set to delete. An incomplete target is
// logged, and its size is recorded all the same.
void GlRenderer::ensureTarget(int width, int height) {
  if (framebuffer_ && width == targetWidth_ && height == targetHeight_) return;
  if (!framebuffer_) {
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colorBuffer_);
    glGenRenderbuffers(1, &depthBuffer_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    log_.error("GL renderer: the off-screen target of " + std::to_string(width) + "x" + std::to_string(height) +
               " is not usable");
  targetWidth_ = width;
  targetHeight_ = height;
}

// Draws one frame, off-screen for a hidden window and otherwise to the window, which is then
// swapped. Only after this can readPixels return anything.
void GlRenderer::render(const FrameDesc& f) {
  window_->makeCurrent();
  const Vec2 size = window_->drawableSize();
  const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  if (window_->hidden()) {
    // Off-screen: the frame stays in the target, to be read.
    ensureTarget(w, h);
    drawFrame(f, framebuffer_, w, h);
  } else {
    // Straight into the window's back buffer (a copy would cost a software renderer a full pass); the
    // frame is kept so it can be drawn again off-screen when it is to be read.
    drawFrame(f, 0, w, h);
    lastFrame_ = f;
    // Times the swap alone, which includes waiting for vsync or for a driver that finishes its
    // drawing there.
    const auto before = std::chrono::steady_clock::now();
    window_->swap();
    presentSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
  }
  haveFrame_ = true;
  // Buffers of freed meshes are released every 120th frame, about every two seconds at 60 frames a
  // second, rather than walking the cache each frame.
  if (++frames_ % 120 == 0) meshPass_.sweep();
}

// Draws the passes in an order they depend on: solid meshes fill the depth buffer, the sky takes
// the pixels left over, then come the blended passes, which test depth without writing it, and the
// UI on top. Without a camera only the clear and the UI remain. Each pass sets the depth and blend
// state it needs.
void GlRenderer::drawFrame(const FrameDesc& f, GLuint target, int width, int height) {
  drawCalls_ = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, width, height);
  // Without a camera the clear is the sky's horizon, or black when there is no gradient; with one
  // it is the horizon or the camera's background.
  const Color clear = !f.camera.present ? (f.sky.gradient ? f.sky.horizon : Color(0, 0, 0, 1))
                      : f.sky.gradient  ? f.sky.horizon
                                        : f.camera.background;
  glClearColor(clear.x, clear.y, clear.z, 1.f);
  // glClear obeys the depth mask, and the blended passes of the previous frame leave it off;
  // without this line the old depths would stay.
  glDepthMask(GL_TRUE);
  // The sky covers every pixel the solid meshes leave, so under a sky only the depth is cleared (for a
  // software renderer the colour clear is a pass over the whole screen).
  const bool skyCoversAll = f.camera.present && f.sky.gradient;
  glClear(skyCoversAll ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Alpha is blended with a source factor of 1 so that an opaque target stays opaque: drawing 0.5
  // over 1 gives 0.5 + 1 * 0.5 = 1, where the colour's factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glFrontFace(GL_CW);  // the view's mirrored depth axis turns outward faces clockwise on screen

  if (f.camera.present) {
    const Mat4 vp = f.camera.viewProjection();
    drawCalls_ += meshPass_.draw(f, false);
    glFlush();  // a software renderer starts on the solid meshes while the rest is sent
    drawSky(f, vp);
    drawShadows(f, vp);
    if (font_->loaded() && !f.texts.empty()) {
      // World texts and the UI share flat_, so each clears it before adding its own quads.
      flat_.clear();
      for (const FrameText3D& t : f.texts) flat_.addWorldText(t, *font_);
      drawFlat(vp, true);
    }
    drawCalls_ += meshPass_.draw(f, true);  // see-through meshes after everything solid, far to near
    drawParticles(f, vp);
  }
  if (!f.ui.empty()) {
    flat_.clear();
    for (const UiCommand& c : f.ui) flat_.add(c, *font_);
    // The projection maps one unit to one pixel of the target, with the origin at the bottom left
    // and y upwards.
    drawFlat(glm::ortho(0.f, static_cast<float>(width), 0.f, static_cast<float>(height), -1.f, 1.f), false);
  }
  glBindVertexArray(0);
}

// The program must already be in use. The names and the packing of uFog match those the mesh pass
// sets, so fog settings reach both alike.
void GlRenderer::setFog(GLuint program, const FrameDesc& f) {
  glUniform4f(at(program, "uFog"), f.fog.start, f.fog.end, f.fog.on ? 1.f : 0.f, 0.f);
  glUniform3f(at(program, "uFogColor"), f.fog.color.x, f.fog.color.y, f.fog.color.z);
  glUniform3f(at(program, "uCameraPosition"), f.camera.position.x, f.camera.position.y, f.camera.position.z);
}

// Must follow the solid meshes: it paints only what they left uncovered, and under a gradient
// drawFrame has not cleared the colour there.
void GlRenderer::drawSky(const FrameDesc& f, const Mat4& vp) {
  if (!f.sky.gradient) return;
  const GLuint p = programs_.sky;
  glUseProgram(p);
  glUniformMatrix4fv(at(p, "uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(glm::inverse(vp)));
  glUniform3fv(at(p, "uZenith"), 1, glm::value_ptr(Vec3(f.sky.zenith)));
  glUniform3fv(at(p, "uHorizon"), 1, glm::value_ptr(Vec3(f.sky.horizon)));
  glUniform3fv(at(p, "uGround"), 1, glm::value_ptr(Vec3(f.sky.ground)));
  glUniform3fv(at(p, "uSun"), 1, glm::value_ptr(Vec3(f.sky.sun)));
  // Points towards the first directional light, the reverse of the way its light travels; it stays
  // zero when the frame has none.
  Vec3 toSun{0.f};
  for (const FrameLight& l : f.lights)
    if (l.directional) {
      toSun = -glm::normalize(l.direction);
      break;
    }
  glUniform3fv(at(p, "uToSun"), 1, glm::value_ptr(toSun));
  setFog(p, f);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);  // only where nothing was drawn
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glBindVertexArray(emptyVao_);
  // Three vertices without any attribute data: the vertex shader has to make their positions
  // itself.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;
}

// Draws every disc in one instanced call: the quad's four corners come from quadCorners_, and each
// instance adds five floats from instances_.
void GlRenderer::drawShadows(const FrameDesc& f, const Mat4& vp) {
  if (f.shadows.empty()) return;
  scratch_.clear();
  for (const FrameShadow& s : f.shadows) scratch_.insert(scratch_.end(), {s.center.x, s.center.y, s.center.z, s.radius, s.strength});
  upload(GL_ARRAY_BUFFER, instances_, scratch_.data(), scratch_.size() * sizeof(float));
  const GLuint p = programs_.shadow;
  glUseProgram(p);
  glUniformMatrix4fv(at(p, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(vp));
  setFog(p, f);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  // Attributes 1 and 2 of quadVao_ are laid out anew each time, because drawParticles sets the
  // same two with another stride. Here an instance is 20 bytes: centre and radius, then strength
  // at byte 16.
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
  // A divisor of 1 moves on once per instance, so all four corners of a disc read the same values.
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<const void*>(4 * sizeof(float)));
  glVertexAttribDivisor(2, 1);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Negative offsets pull the discs towards the viewer in depth, so they win against the ground
  // they lie on.
  glPolygonOffset(-1.f, -4.f);  // on the ground, never in it
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(f.shadows.size()));
  // Left on, the offset would shift the filled triangles of the passes after it too.
  glDisable(GL_POLYGON_OFFSET_FILL);
  ++drawCalls_;
}

// Draws all particles in one instanced call, in the frame's order, as quads turned to the camera.
// An instance is 32 bytes: position and size, then colour at byte 16.
void GlRenderer::drawParticles(const FrameDesc& f, const Mat4& vp) {
  if (f.particles.empty()) return;
  scratch_.clear();
  for (const FrameParticle& q : f.particles)
    scratch_.insert(scratch_.end(), {q.position.x, q.position.y, q.position.z, q.size, q.color.x, q.color.y, q.color.z, q.color.w});
  upload(GL_ARRAY_BUFFER, instances_, scratch_.data(), scratch_.size() * sizeof(float));
  const GLuint p = programs_.particle;
  glUseProgram(p);
  glUniformMatrix4fv(at(p, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(vp));
  // The inverse view matrix takes camera space to the world, so its first two columns are the
  // camera's right and up directions; normalizing them keeps a scale in the view out of the
  // particle size.
  const Mat4 eye = glm::inverse(f.camera.view);
  glUniform3fv(at(p, "uCameraRight"), 1, glm::value_ptr(glm::normalize(Vec3(eye[0]))));
  glUniform3fv(at(p, "uCameraUp"), 1, glm::value_ptr(glm::normalize(Vec3(eye[1]))));
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<const void*>(4 * sizeof(float)));
  glVertexAttribDivisor(2, 1);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Particles are tested against the solid depth but write none, so they do not cut holes into
  // each other.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(f.particles.size()));
  ++drawCalls_;
}

// Draws what flat_ holds, four vertices to a quad, in the order added. The caller fills flat_
// first and chooses whether the scene's depth can hide it: yes for world texts, no for the UI.
void GlRenderer::drawFlat(const Mat4& transform, bool depthTest) {
  const std::size_t quads = flat_.quadCount();
  if (!quads) return;
  glBindVertexArray(flatVao_);
  if (quads > flatIndexQuads_) {
    // The indices follow the same pattern for any batch, so they are written again only when the
    // buffer is too small. It at least doubles: with room for 100 quads, a need of 101 makes 200
    // and a need of 500 makes 500.
    flatIndexQuads_ = std::max(quads, flatIndexQuads_ * 2);
    std::vector<std::uint32_t> indices;
    indices.reserve(flatIndexQuads_ * 6);
    for (std::uint32_t q = 0; q < flatIndexQuads_; ++q)
      indices.insert(indices.end(), {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3});
    // flatVao_ is bound by now, so this binding goes to it and not to another vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, flatIndices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
  }
  upload(GL_ARRAY_BUFFER, flatVertices_, flat_.vertices().data(), flat_.vertices().size() * sizeof(FlatVertex));
  const GLuint p = programs_.flat;
  glUseProgram(p);
  glUniformMatrix4fv(at(p, "uTransform"), 1, GL_FALSE, glm::value_ptr(transform));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glUniform1i(at(p, "uAtlas"), 0);
  if (depthTest) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Only the first quads * 6 indices are used; the rest of the buffer is spare room.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
}

// Gives the last frame as RGBA rows from the top down, or false before the first render. A hidden
// window's frame is still in the target; a visible one's is drawn again from lastFrame_ at the
// window's present size, which also sets drawCalls_ anew.
bool GlRenderer::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  if (!haveFrame_) return false;
  window_->makeCurrent();
  if (!window_->hidden()) {  // the window's back buffer is gone after the swap: draw the frame again
    const Vec2 size = window_->drawableSize();
    ensureTarget(static_cast<int>(size.x), static_cast<int>(size.y));
    drawFrame(lastFrame_, framebuffer_, targetWidth_, targetHeight_);
  }
  width = targetWidth_;
  height = targetHeight_;
  std::vector<std::uint8_t> raw(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  // Rows of four-byte pixels are always a multiple of 4, so this alignment adds no padding and
  // raw's size is exact.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  // GL's rows start at the bottom; pictures start at the top. Alpha is opaque on screen.
  rgba.resize(raw.size());
  // Bytes in a row; with a height of 3, picture row 0 is copied from GL's row 2 and row 2 from row
  // 0.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy_n(raw.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * row), row,
                rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

// Reads the last frame back and writes it as a PNG. Either failure is logged here with the path,
// so the caller needs only the result.
bool GlRenderer::screenshot(const std::string& path) {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  if (!readPixels(rgba, w, h)) {
    log_.error("screenshot: " + path + " not written: no frame has been drawn yet");
    return false;
  }
  if (!writePng(path, rgba, w, h)) {
    log_.error("screenshot: cannot write " + path);
    return false;
  }
  log_.info("screenshot: wrote " + path + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
  return true;
}

}  // namespace hf
