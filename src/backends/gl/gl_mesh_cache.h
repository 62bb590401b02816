// Meshes uploaded to the GPU once and kept: the built-in primitives and meshes set from code, found
// by the address of their data. An entry whose data has been freed is uploaded again if the address
// comes back, and released by sweep().
#pragma once
#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "platform/render/mesh.h"

namespace hf {

struct GlMesh {
  GLuint vao = 0, vertices = 0, indices = 0;
  GLsizei indexCount = 0;
  float radius = 0.f;  // of the bounding sphere around the origin
  bool broken = false;  // indices past its vertices: it draws nothing
  std::weak_ptr<const MeshData> source;
};

class GlMeshCache {
 public:
  GlMeshCache() = default;
  ~GlMeshCache();
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  const GlMesh& get(const std::shared_ptr<const MeshData>& mesh);
  void sweep();
  std::size_t size() const { return meshes_.size(); }
  std::size_t uploads() const { return uploads_; }

 private:
  static void release(GlMesh& m);
  std::unordered_map<const MeshData*, GlMesh> meshes_;
  std::size_t uploads_ = 0;
};

}  // namespace hf
