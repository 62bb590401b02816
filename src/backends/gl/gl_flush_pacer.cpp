// Flushing while the driver is idle, told by a fence after each flush.
#include "backends/gl/gl_flush_pacer.h"

namespace hf {

GlFlushPacer::~GlFlushPacer() {
  if (lastFlush_) glDeleteSync(lastFlush_);
}

void GlFlushPacer::sent(std::size_t triangles) {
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
}

}  // namespace hf
