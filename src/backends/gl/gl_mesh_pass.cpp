// Drawing the frame's meshes: sorting, instancing, the lights' uniforms.
#include "backends/gl/gl_mesh_pass.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "backends/gl/gl_program.h"
#include "backends/gl/gl_shaders.h"
#include "platform/core/log.h"

namespace hf {

namespace {

constexpr int kMaxSuns = 4, kMaxPoints = 8;
constexpr GLsizei kInstanceFloats = 21;  // model 16, colour 4, unlit 1

GLint at(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

}  // namespace

GlMeshPass::~GlMeshPass() {
  if (program_) glDeleteProgram(program_);
  glDeleteBuffers(1, &instances_);
}

bool GlMeshPass::init(bool gles, std::string& error) {
  const std::string vertex = std::string(shaders::kMeshLighting) + shaders::kMeshInstancedMain;
  program_ = buildProgram(vertex.c_str(), shaders::kMeshFragment, gles, error);
  if (!program_) return false;
  glGenBuffers(1, &instances_);
  return true;
}

void GlMeshPass::setUniforms(GLuint p, const FrameDesc& f) {
  glUseProgram(p);
  const Mat4 vp = f.camera.viewProjection();
  glUniformMatrix4fv(at(p, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(vp));
  glUniform3f(at(p, "uAmbient"), f.ambient.x, f.ambient.y, f.ambient.z);
  glUniform4f(at(p, "uFog"), f.fog.start, f.fog.end, f.fog.on ? 1.f : 0.f, 0.f);
  glUniform3f(at(p, "uFogColor"), f.fog.color.x, f.fog.color.y, f.fog.color.z);
  glUniform3f(at(p, "uCameraPosition"), f.camera.position.x, f.camera.position.y, f.camera.position.z);
  // Up to 4 directional lights and the 8 point lights nearest the camera.
  float sunDirections[kMaxSuns * 3] = {}, sunColors[kMaxSuns * 3] = {};
  float pointPositions[kMaxPoints * 4] = {}, pointColors[kMaxPoints * 3] = {};
  int suns = 0;
  std::vector<const FrameLight*> points;
  for (const FrameLight& l : f.lights) {
    if (!l.directional) {
      points.push_back(&l);
    } else if (suns < kMaxSuns) {
      std::copy_n(glm::value_ptr(glm::normalize(l.direction)), 3, sunDirections + suns * 3);
      std::copy_n(glm::value_ptr(Vec3(l.color)), 3, sunColors + suns * 3);
      ++suns;
    }
  }
  std::stable_sort(points.begin(), points.end(), [&](const FrameLight* a, const FrameLight* b) {
    return glm::length(a->position - f.camera.position) < glm::length(b->position - f.camera.position);
  });
  const int pointCount = std::min(static_cast<int>(points.size()), kMaxPoints);
  for (int i = 0; i < pointCount; ++i) {
    const FrameLight& l = *points[static_cast<std::size_t>(i)];
    std::copy_n(glm::value_ptr(Vec4(l.position, l.range)), 4, pointPositions + i * 4);
    std::copy_n(glm::value_ptr(Vec3(l.color)), 3, pointColors + i * 3);
  }
  glUniform1i(at(p, "uSunCount"), suns);
  glUniform3fv(at(p, "uSunDirection"), kMaxSuns, sunDirections);
  glUniform3fv(at(p, "uSunColor"), kMaxSuns, sunColors);
  glUniform1i(at(p, "uPointCount"), pointCount);
  glUniform4fv(at(p, "uPointPosition"), kMaxPoints, pointPositions);
  glUniform3fv(at(p, "uPointColor"), kMaxPoints, pointColors);
}

bool GlMeshPass::usable(const FrameDesc& f, std::uint32_t mesh) {
  signed char& state = meshValid_[mesh];
  if (state < 0) {
    const MeshData& m = *f.meshes[mesh];
    state = 1;
    for (std::uint32_t i : m.indices) state = state && i < m.positions.size();
    if (m.normals.size() < m.positions.size()) state = 0;
    if (!state && reportedBroken_.insert(&m).second)
      log_.error("GL renderer: a mesh has indices past its vertices or too few normals; it is not drawn");
  }
  return state == 1;
}

std::size_t GlMeshPass::draw(const FrameDesc& f, bool seeThrough) {
  drawCalls_ = 0;
  std::vector<std::uint32_t> order;
  order.reserve(seeThrough ? 16 : f.items.size());
  for (std::uint32_t i = 0; i < f.items.size(); ++i)
    if ((f.items[i].color.w < 0.999f) == seeThrough) order.push_back(i);
  if (order.empty()) return 0;
  meshValid_.assign(f.meshes.size(), -1);

  std::vector<float> distance(f.items.size(), 0.f);
  for (std::uint32_t i : order) distance[i] = glm::length(Vec3(f.items[i].model[3]) - f.camera.position);
  if (seeThrough) {
    std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) { return distance[a] > distance[b]; });
  } else {
    // By mesh, near to far within each; meshes with big instances (the ground) after those with small
    // ones, so hidden pixels fail the depth test before they are shaded.
    std::vector<float> size(f.meshes.size(), 0.f);
    for (std::uint32_t i : order) {
      const Mat4& m = f.items[i].model;
      const float scale = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
      const float radius = meshes_.get(f.meshes[f.items[i].mesh]).radius;
      size[f.items[i].mesh] = std::max(size[f.items[i].mesh], scale * radius);
    }
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      const std::uint32_t ma = f.items[a].mesh, mb = f.items[b].mesh;
      if (ma != mb) return size[ma] != size[mb] ? size[ma] < size[mb] : ma < mb;
      return distance[a] < distance[b];
    });
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(seeThrough ? GL_FALSE : GL_TRUE);
  if (seeThrough) glEnable(GL_BLEND);
  else glDisable(GL_BLEND);
  // See-through meshes show their front faces only: with no depth written, a closed mesh's inner
  // faces would blend in a second time, in whatever order its triangles come.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  setUniforms(program_, f);
  // Runs of one mesh (see-through ones one at a time, to keep their order).
  for (std::size_t start = 0; start < order.size();) {
    std::size_t end = start + 1;
    while (!seeThrough && end < order.size() && f.items[order[end]].mesh == f.items[order[start]].mesh) ++end;
    const std::size_t triangles = drawInstanced(f, order.data() + start, end - start);
    if (!seeThrough) pacer_.sent(triangles);
    start = end;
  }
  glDisable(GL_CULL_FACE);
  return drawCalls_;
}

std::size_t GlMeshPass::drawInstanced(const FrameDesc& f, const std::uint32_t* items, std::size_t count) {
  const std::uint32_t meshIndex = f.items[items[0]].mesh;
  if (!usable(f, meshIndex)) return 0;
  const GlMesh& mesh = meshes_.get(f.meshes[meshIndex]);
  if (!mesh.indexCount) return 0;
  instanceData_.clear();
  for (std::size_t k = 0; k < count; ++k) {
    const FrameMesh& m = f.items[items[k]];
    const float* model = glm::value_ptr(m.model);
    instanceData_.insert(instanceData_.end(), model, model + 16);
    instanceData_.insert(instanceData_.end(), {m.color.x, m.color.y, m.color.z, m.color.w, m.unlit ? 1.f : 0.f});
  }
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)), instanceData_.data(),
               GL_STREAM_DRAW);
  const GLsizei stride = kInstanceFloats * sizeof(float);
  auto attribute = [&](GLuint location, GLint size, std::size_t floatOffset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(floatOffset * sizeof(float)));
    glVertexAttribDivisor(location, 1);
  };
  for (GLuint c = 0; c < 4; ++c) attribute(2 + c, 4, c * 4);
  attribute(6, 4, 16);
  attribute(7, 1, 20);
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
  ++drawCalls_;
  return static_cast<std::size_t>(mesh.indexCount) / 3 * count;
}

}  // namespace hf
