// The GL renderer's mesh pass: every mesh comes from the mesh cache and is drawn instanced (a model
// matrix and a colour per instance), one draw per mesh for solid meshes, near to far; see-through
// meshes (alpha below 1) are drawn after everything solid, one by one, far to near, blended, their
// front faces only and without writing depth. Each draw is given only the point lights that reach one
// of its instances. Solid meshes are handed to the driver in pieces as it becomes idle (GlFlushPacer).
#pragma once
#include <epoxy/gl.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "backends/gl/gl_flush_pacer.h"
#include "backends/gl/gl_mesh_cache.h"
#include "platform/render/frame.h"

namespace hf {

class Log;

class GlMeshPass {
 public:
  explicit GlMeshPass(Log& log) : log_(log) {}
  ~GlMeshPass();
  GlMeshPass(const GlMeshPass&) = delete;
  GlMeshPass& operator=(const GlMeshPass&) = delete;

  bool init(bool gles, std::string& error);
  // Returns the number of draw calls made.
  std::size_t draw(const FrameDesc& f, bool seeThrough);
  const GlMeshCache& cache() const { return meshes_; }
  void sweep() { meshes_.sweep(); }
  std::size_t flushes() const { return pacer_.flushes(); }

 private:
  void setUniforms(GLuint program, const FrameDesc& f);
  // Gives the shader those of the frame's point lights whose bit is set in `reaching`.
  void usePointLights(std::uint32_t reaching);
  // Returns the triangles drawn.
  std::size_t drawInstanced(const FrameDesc& f, const std::uint32_t* items, std::size_t count);
  bool usable(const FrameDesc& f, std::uint32_t mesh);

  Log& log_;
  GlMeshCache meshes_;
  GlFlushPacer pacer_;
  GLuint program_ = 0, instances_ = 0;
  std::size_t drawCalls_ = 0;
  std::vector<float> instanceData_;
  struct PointLight {
    Vec4 positionRange;
    Vec3 color;
  };
  std::vector<PointLight> points_;  // the frame's, nearest the camera first
  std::uint32_t pointsSet_ = ~0u;   // which of them the shader has now
  GLint pointCountAt_ = -1, pointPositionAt_ = -1, pointColorAt_ = -1;
  std::vector<signed char> meshValid_;  // per frame mesh: -1 not checked, 0 broken, 1 fine
  std::unordered_set<const MeshData*> reportedBroken_;
};

}  // namespace hf
