// Hands the driver what has been sent so far whenever it has finished the last piece, so a GL that
// rasterises on the CPU after each flush (Mesa's llvmpipe) draws the first meshes of a frame while the
// rest are still being sent, rather than all of it at the swap. A driver still busy is left alone: work
// does not pile up in flushes it cannot start yet.
#pragma once
#include <epoxy/gl.h>

#include <cstddef>

namespace hf {

class GlFlushPacer {
 public:
  // Triangles sent before a flush is worth its cost (a flush starts a new batch of work the
  // rasteriser sets up anew).
  static constexpr std::size_t kMinTriangles = 2000;

  GlFlushPacer() = default;
  ~GlFlushPacer();
  GlFlushPacer(const GlFlushPacer&) = delete;
  GlFlushPacer& operator=(const GlFlushPacer&) = delete;

  // After a draw of `triangles`: flushes when enough has gathered and the last flush is done.
  void sent(std::size_t triangles);
  std::size_t flushes() const { return flushes_; }  // since the start

 private:
  GLsync lastFlush_ = nullptr;
  std::size_t pending_ = 0, flushes_ = 0;
};

}  // namespace hf
