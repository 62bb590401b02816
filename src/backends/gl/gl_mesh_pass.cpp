// Drawing the frame's meshes: sorting, instancing, the lights' uniforms.
#include "backends/gl/gl_mesh_pass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "backends/gl/gl_program.h"
#include "backends/gl/gl_shaders.h"
#include "platform/core/log.h"

namespace hf {

namespace {

// Light masks hold one bit per kept point light, so kMaxPoints must stay below 32: the shift stays
// defined and no mask can equal the ~0u that marks "none set".
constexpr int kMaxSuns = 4, kMaxPoints = 8;
constexpr GLsizei kInstanceFloats = 21;  // model 16, colour 4, unlit 1

GLint at(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

}  // namespace

// Needs the GL context current, also for the cache and the pacer, which delete their own GL
// objects after this body.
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

// Gives the program what holds for the whole pass and keeps the point lights in points_, from
// which drawInstanced picks a subset for each draw. The program must be in use first, since
// glUniform calls act on the current one.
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
  int suns = 0;
  std::vector<const FrameLight*> points;
  for (const FrameLight& l : f.lights) {
    if (!l.directional) {
      points.push_back(&l);
    } else if (suns < kMaxSuns) {
      // Directional lights are taken in frame order; those after the fourth are left out.
      std::copy_n(glm::value_ptr(glm::normalize(l.direction)), 3, sunDirections + suns * 3);
      std::copy_n(glm::value_ptr(Vec3(l.color)), 3, sunColors + suns * 3);
      ++suns;
    }
  }
  // Stable, so lights at equal distance keep the frame's order and the choice of eight does not
  // flicker between them.
  std::stable_sort(points.begin(), points.end(), [&](const FrameLight* a, const FrameLight* b) {
    return glm::length(a->position - f.camera.position) < glm::length(b->position - f.camera.position);
  });
  points_.clear();
  for (std::size_t i = 0; i < points.size() && i < static_cast<std::size_t>(kMaxPoints); ++i)
    points_.push_back({Vec4(points[i]->position, points[i]->range), Vec3(points[i]->color)});
  glUniform1i(at(p, "uSunCount"), suns);
  glUniform3fv(at(p, "uSunDirection"), kMaxSuns, sunDirections);
  glUniform3fv(at(p, "uSunColor"), kMaxSuns, sunColors);
  pointCountAt_ = at(p, "uPointCount");
  pointPositionAt_ = at(p, "uPointPosition");
  pointColorAt_ = at(p, "uPointColor");
  // A real mask is at most 255 (eight lights), so ~0u differs from each of them, even from 0 when
  // no light reaches.
  pointsSet_ = ~0u;  // none given yet: the first draw sets its own
}

// Packs the chosen lights into the first slots of the uniform arrays: a mask of 5 (bits 0 and 2)
// puts lights 0 and 2 into slots 0 and 1 with a count of 2. Runs that share a mask skip the
// upload. Needs setUniforms first, for the locations and points_.
void GlMeshPass::usePointLights(std::uint32_t reaching) {
  if (reaching == pointsSet_) return;
  pointsSet_ = reaching;
  float positions[kMaxPoints * 4] = {}, colors[kMaxPoints * 3] = {};
  int n = 0;
  for (std::size_t i = 0; i < points_.size(); ++i)
    if (reaching & (1u << i)) {
      std::copy_n(glm::value_ptr(points_[i].positionRange), 4, positions + n * 4);
      std::copy_n(glm::value_ptr(points_[i].color), 3, colors + n * 3);
      ++n;
    }
  glUniform1i(pointCountAt_, n);
  glUniform4fv(pointPositionAt_, kMaxPoints, positions);
  glUniform3fv(pointColorAt_, kMaxPoints, colors);
}

// Checks a mesh at its first use in a pass and remembers the answer in meshValid_, so later runs
// of it skip the walk over its indices. The error is logged once per mesh address, not once per
// frame.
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

// Picks the solid or the see-through items, sorts them and draws them in runs through
// drawInstanced. It relies on the blend function and the clockwise front face that
// GlRenderer::drawFrame sets, and leaves the depth mask and blending changed, so later passes set
// their own.
std::size_t GlMeshPass::draw(const FrameDesc& f, bool seeThrough) {
  drawCalls_ = 0;
  std::vector<std::uint32_t> order;
  order.reserve(seeThrough ? 16 : f.items.size());
  for (std::uint32_t i = 0; i < f.items.size(); ++i)
    if ((f.items[i].color.w < 0.999f) == seeThrough) order.push_back(i);
  // Returns before any GL state is touched, so a caller cannot count on the state this pass would
  // set.
  if (order.empty()) return 0;
  meshValid_.assign(f.meshes.size(), -1);

  std::vector<float> distance(f.items.size(), 0.f);
  // Column 3 of the model matrix is its translation, so distance is measured to the instance's
  // origin, not to its nearest surface.
  for (std::uint32_t i : order) distance[i] = glm::length(Vec3(f.items[i].model[3]) - f.camera.position);
  if (seeThrough) {
    std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) { return distance[a] > distance[b]; });
  } else {
    // By mesh, near to far within each; meshes with big instances (the ground) after those with small
    // ones, so hidden pixels fail the depth test before they are shaded.
    std::vector<float> size(f.meshes.size(), 0.f);
    for (std::uint32_t i : order) {
      const Mat4& m = f.items[i].model;
      // The longest column is the largest scale along an axis: columns of length 2, 1 and 1 with a
      // mesh radius of 0.5 give a size of 1. It only steers the order, so it need not be an exact
      // bound.
      const float scale = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
      const float radius = meshes_.get(f.meshes[f.items[i].mesh]).radius;
      size[f.items[i].mesh] = std::max(size[f.items[i].mesh], scale * radius);
    }
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      const std::uint32_t ma = f.items[a].mesh, mb = f.items[b].mesh;
      // Meshes of equal size are told apart by index; without that their instances could
      // interleave and break up the runs drawn below.
      if (ma != mb) return size[ma] != size[mb] ? size[ma] < size[mb] : ma < mb;
      return distance[a] < distance[b];
    });
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // See-through meshes still test against the solid depth but write none, so one cannot hide
  // another that is drawn after it.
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
    // Items sorted as meshes 2, 2, 2, 5 become two solid draws, of three instances and of one;
    // see-through they stay four draws.
    std::size_t end = start + 1;
    while (!seeThrough && end < order.size() && f.items[order[end]].mesh == f.items[order[start]].mesh) ++end;
    const std::size_t triangles = drawInstanced(f, order.data() + start, end - start);
    if (!seeThrough) pacer_.sent(triangles);
    start = end;
  }
  glDisable(GL_CULL_FACE);
  return drawCalls_;
}

// Draws one run, whose items must all share the first one's mesh. Gathers the matrices, colours
// and the mask of reaching lights in one loop, then uploads and draws; a broken or empty mesh
// returns 0 and makes no draw call.
std::size_t GlMeshPass::drawInstanced(const FrameDesc& f, const std::uint32_t* items, std::size_t count) {
  const std::uint32_t meshIndex = f.items[items[0]].mesh;
  if (!usable(f, meshIndex)) return 0;
  const GlMesh& mesh = meshes_.get(f.meshes[meshIndex]);
  if (!mesh.indexCount) return 0;
  instanceData_.clear();
  // The point lights that reach any of the instances (a light adds nothing past its range, and every
  // vertex lies within the mesh's radius of its instance's origin); lit ones only.
  std::uint32_t reaching = 0;
  // Three lights give 7; none gives 0, which equals the starting mask, so the light test is
  // skipped altogether.
  const std::uint32_t all = (1u << points_.size()) - 1u;
  for (std::size_t k = 0; k < count; ++k) {
    const FrameMesh& m = f.items[items[k]];
    const float* model = glm::value_ptr(m.model);
    if (reaching != all && !m.unlit) {
      const Vec3 centre(m.model[3]);
      // The matrix's Frobenius norm bounds how far it takes any point of unit length, shear and all.
      const float scale =
          std::sqrt(glm::dot(Vec3(m.model[0]), Vec3(m.model[0])) + glm::dot(Vec3(m.model[1]), Vec3(m.model[1])) +
                    glm::dot(Vec3(m.model[2]), Vec3(m.model[2])));
      // The bound is generous: an unscaled matrix gives a scale of about 1.73, so a mesh of radius
      // 1 counts as 1.73. A light may be included needlessly but is not missed.
      const float radius = mesh.radius * scale;
      for (std::size_t i = 0; i < points_.size(); ++i) {
        const Vec4& l = points_[i].positionRange;
        // The small margins absorb rounding: range 10 and radius 1.73 reach 11.741. Comparing
        // squares saves a root per light.
        const float reach = l.w * 1.001f + radius + 1e-3f;
        if (glm::dot(Vec3(l) - centre, Vec3(l) - centre) < reach * reach) reaching |= 1u << i;
      }
    }
    instanceData_.insert(instanceData_.end(), model, model + 16);
    instanceData_.insert(instanceData_.end(), {m.color.x, m.color.y, m.color.z, m.color.w, m.unlit ? 1.f : 0.f});
  }
  usePointLights(reaching);
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  // Giving the buffer new storage for each draw leaves the data of draws still queued intact.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)), instanceData_.data(),
               GL_STREAM_DRAW);
  const GLsizei stride = kInstanceFloats * sizeof(float);
  auto attribute = [&](GLuint location, GLint size, std::size_t floatOffset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(floatOffset * sizeof(float)));
    glVertexAttribDivisor(location, 1);
  };
  // The matrix takes locations 2 to 5, one column each, the colour 6 and the unlit flag 7, around
  // the mesh's own 0, 1 and 8. The offsets must follow the order in which the 21 floats were
  // pushed, and the shader's locations must agree.
  for (GLuint c = 0; c < 4; ++c) attribute(2 + c, 4, c * 4);
  attribute(6, 4, 16);
  attribute(7, 1, 20);
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
  ++drawCalls_;
  // 36 indices drawn for 10 instances make 120 triangles, which the pacer adds to its count.
  return static_cast<std::size_t>(mesh.indexCount) / 3 * count;
}

}  // namespace hf
