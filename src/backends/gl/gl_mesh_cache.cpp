// Uploading meshes: one interleaved buffer of positions, normals and colours (white where a mesh has
// none), one of 32-bit indices.
#include "backends/gl/gl_mesh_cache.h"

#include <algorithm>
#include <vector>

namespace hf {

GlMeshCache::~GlMeshCache() {
  for (auto& [key, m] : meshes_) release(m);
}

void GlMeshCache::release(GlMesh& m) {
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vertices);
  glDeleteBuffers(1, &m.indices);
  m = {};
}

const GlMesh& GlMeshCache::get(const std::shared_ptr<const MeshData>& mesh) {
  GlMesh& m = meshes_[mesh.get()];
  // A live mesh owns its address, so an entry whose mesh still lives is that mesh.
  if (m.vao && !m.source.expired()) return m;
  if (m.vao) release(m);  // the address now holds another mesh

  std::vector<float> interleaved;
  constexpr GLsizei kFloats = 10;
  interleaved.reserve(mesh->positions.size() * kFloats);
  for (std::size_t i = 0; i < mesh->positions.size(); ++i) {
    const Vec3 p = mesh->positions[i];
    const Vec3 n = i < mesh->normals.size() ? mesh->normals[i] : axis::up;
    const Color c = i < mesh->colors.size() ? mesh->colors[i] : Color(1.f);
    interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.x, c.y, c.z, c.w});
  }
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
               GL_STATIC_DRAW);
  constexpr GLsizei stride = kFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(8);
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
  glGenBuffers(1, &m.indices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
  // Indices past the vertices would read outside the buffer: such a mesh draws nothing.
  bool valid = true;
  for (std::uint32_t i : mesh->indices) valid = valid && i < mesh->positions.size();
  const std::size_t count = valid ? mesh->indices.size() / 3 * 3 : 0;
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(std::uint32_t)),
               count ? mesh->indices.data() : nullptr, GL_STATIC_DRAW);
  glBindVertexArray(0);
  m.indexCount = static_cast<GLsizei>(count);
  m.broken = !valid;
  for (const Vec3& p : mesh->positions) m.radius = std::max(m.radius, glm::length(p));
  m.source = mesh;
  ++uploads_;
  return m;
}

void GlMeshCache::sweep() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.source.expired()) {
      release(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace hf
