// Flushing while the driver is idle, told by a fence after each flush.
#include "backends/gl/gl_flush_pacer.h"

namespace hf {

GlFlushPacer::~GlFlushPacer() {
#ifndef __EMSCRIPTEN__
  if (lastFlush_) glDeleteSync(lastFlush_);
#endif
}

void GlFlushPacer::sent(std::size_t triangles) {
#ifdef __EMSCRIPTEN__
  // A browser hands the frame to the GPU when the page's frame ends; a flush in the middle buys nothing.
  pending_ += triangles;
  (void)lastFlush_;
#else
  pending_ += triangles;
  if (pending_ < kMinTriangles) return;
  if (lastFlush_) {
    if (glClientWaitSync(lastFlush_, 0, 0) == GL_TIMEOUT_EXPIRED) return;  // still drawing the last piece
    glDeleteSync(lastFlush_);
  }
  lastFlush_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  pending_ = 0;
  ++flushes_;
#endif
}

}  // namespace hf
