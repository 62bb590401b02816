// Builds the frame description from the scene and hands it to the renderer once the GUI pass is done.
#include "platform/render/render_system.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <glm/gtc/matrix_access.hpp>

#include "platform/core/engine.h"
#include "platform/render/camera_math.h"
#include "platform/render/render_components.h"
#include "platform/render/ui_draw_list.h"
#include "platform/ui/floating_text.h"
#include "platform/ui/ui_system.h"

namespace hf {

namespace {

// The corners are model * (x, y, z, 1), summed as the matrix product sums them, (x + y) + (z + w), from
// the six products shared between them.
MeshBounds worldBounds(const MeshBounds& local, const Mat4& model) {
  const Vec3 xs[2] = {Vec3(model[0] * local.min.x), Vec3(model[0] * local.max.x)};
  const Vec3 ys[2] = {Vec3(model[1] * local.min.y), Vec3(model[1] * local.max.y)};
  const Vec3 zs[2] = {Vec3(model[2] * local.min.z + model[3]), Vec3(model[2] * local.max.z + model[3])};
  MeshBounds out{Vec3(1e30f), Vec3(-1e30f)};
  for (int i = 0; i < 8; ++i) {
    const Vec3 p = (xs[i & 1] + ys[(i >> 1) & 1]) + zs[(i >> 2) & 1];
    out.min = glm::min(out.min, p);
    out.max = glm::max(out.max, p);
  }
  return out;
}

}  // namespace

// A surface that takes blob shadows: a built-in plane, the built-in terrain or a mesh of ground from a
// grid of heights, however placed.
struct RenderSystem::Ground {
  std::shared_ptr<const MeshData> mesh;  // kept alive while the grid below is pointed at
  bool terrain = false;
  const GroundGrid* grid = nullptr;
  MeshBounds area;  // in the world: nothing outside it in x and z lies on this ground
  Mat4 model{1.f}, inverse{1.f};
  Vec3 origin{0.f}, normal{0.f, 1.f, 0.f};

  // The height of the surface straight below or above (x, z), if it covers that point.
  std::optional<float> heightAt(float x, float z) const {
    if (terrain) {
      const Vec3 local = Vec3(inverse * Vec4(x, origin.y, z, 1.f));
      if (std::fabs(local.x) > 5.f || std::fabs(local.z) > 5.f) return std::nullopt;
      return (model * Vec4(local.x, builtinTerrainHeight(local.x, local.z), local.z, 1.f)).y;
    }
    if (grid) {  // the grid's frame is upright in the world (ground is not tilted), so x and z map through
      const Vec3 local = Vec3(inverse * Vec4(x, origin.y, z, 1.f));
      const std::optional<float> h = grid->heightAt(local.x, local.z);
      if (!h) return std::nullopt;
      return (model * Vec4(local.x, *h, local.z, 1.f)).y;
    }
    if (std::fabs(normal.y) < 0.3f) return std::nullopt;  // a wall, not a floor
    // Solves the plane equation for y. With normal (0.6, 0.8, 0) and a point 4 units along x from
    // the origin, y is 0.6 * 4 / 0.8 = 3 below origin.y.
    const float y = origin.y - (normal.x * (x - origin.x) + normal.z * (z - origin.z)) / normal.y;
    const Vec3 local = Vec3(inverse * Vec4(x, y, z, 1.f));
    if (std::fabs(local.x) > 5.f || std::fabs(local.z) > 5.f) return std::nullopt;
    return y;
  }
};

namespace {

using Ground = RenderSystem::Ground;

// The blob shadow of a caster with these world bounds on the highest ground below it, if any.
// The grounds tried are those of `tried` (indices into `grounds`, in order).
bool shadowBelow(const MeshBounds& b, const Vec3& fall, const std::vector<Ground>& grounds,
                 std::span<const std::uint32_t> tried, FrameShadow& out) {
  const Vec3 c = b.center();
  std::optional<float> ground;
  for (const std::uint32_t i : tried) {
    const Ground& g = grounds[i];
    if (c.x < g.area.min.x || c.x > g.area.max.x || c.z < g.area.min.z || c.z > g.area.max.z) continue;
    if (auto h = g.heightAt(c.x, c.z); h && *h <= b.min.y + 0.1f && (!ground || *h > *ground)) ground = h;
  }
  if (!ground) return false;
  const float radius = 0.55f * std::max(b.size().x, b.size().z);
  const float above = std::max(b.min.y - *ground, 0.f);
  const float drop = c.y - *ground;
  Vec3 at{c.x + fall.x * drop / -fall.y, *ground + 0.02f, c.z + fall.z * drop / -fall.y};
  const float strength = 0.6f * std::clamp(1.f - above / (2.f + 3.f * radius), 0.2f, 1.f);
  out = {at, radius, strength};
  return true;
}

}  // namespace

RenderSystem::RenderSystem(Engine& engine, std::unique_ptr<Renderer> renderer)
    : engine_(engine), renderer_(std::move(renderer)) {
  gui_.setLog(&engine_.log());
  gui_.beginFrame(renderer_->drawableSize());
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::reportOnce(const std::string& key, const std::string& what) {
  if (reported_.insert(key).second) engine_.log().warning(what);
}

std::uint32_t RenderSystem::meshIndex(const std::shared_ptr<const MeshData>& mesh) {
  // Most items share a few meshes: a small table by address answers before the map.
  RecentSlot& recent = recentSlots_[(reinterpret_cast<std::uintptr_t>(mesh.get()) >> 4) % kRecentSlots];
  if (recent.mesh == mesh.get()) return recent.index;
  MeshSlot& slot = meshSlots_[mesh.get()];
  if (slot.frame != frameStamp_) {
    slot = {frameStamp_, static_cast<std::uint32_t>(frame_.meshes.size())};
    frame_.meshes.push_back(mesh);
  }
  recent = {mesh.get(), slot.index};
  return slot.index;
}

int RenderSystem::cellOf(float v, int axisIndex) const {
  const float t = (v - cellsMin_[axisIndex]) / cellSize_[axisIndex];
  return static_cast<int>(std::clamp(t, 0.f, static_cast<float>(kGroundCells - 1)));
}

const MeshBounds& RenderSystem::boundsOf(const std::shared_ptr<const MeshData>& mesh) {
  auto it = bounds_.find(mesh.get());
  if (it != bounds_.end() && !it->second.mesh.expired()) return it->second.bounds;
  // Reached with a new key or an expired entry, which is overwritten below. The purge removes
  // expired entries only, so live meshes can take the map past 4096.
  if (it == bounds_.end() && bounds_.size() >= 4096)  // forget the meshes that have gone
    std::erase_if(bounds_, [](const auto& kv) { return kv.second.mesh.expired(); });
  KnownBounds& known = bounds_[mesh.get()];
  known = {mesh, meshBounds(*mesh)};
  return known.bounds;
}

Camera* RenderSystem::activeCamera() const { return findActiveCamera(engine_); }

std::optional<Vec3> RenderSystem::worldToScreenPoint(const Vec3& world) const {
  Camera* cam = activeCamera();
  if (!cam) return std::nullopt;
  const Vec2 screen = renderer_->drawableSize();
  return worldToScreen(cam->viewProjection(screen), world, screen);
}

void RenderSystem::beginFrame() {
  if (UiSystem* ui = engine_.system<UiSystem>()) ui->setScreenSize(renderer_->drawableSize());
}

void RenderSystem::draw() {
  frame_.clear();
  ++frameStamp_;
  if (meshSlots_.size() >= 4096) meshSlots_.clear();  // addresses of meshes long gone
  for (RecentSlot& r : recentSlots_) r = {};
  frame_.screen = renderer_->drawableSize();
  if (renderer_->wantsFrames()) {  // a renderer that draws nothing is not given a frame to draw
    collectScene();
    buildUiCommands(engine_, frame_.screen, frame_.ui, &uiVisits_);
  }
  gui_.beginFrame(frame_.screen);
}

void RenderSystem::afterGui() {
  if (!renderer_->wantsFrames()) return;
  frame_.ui.insert(frame_.ui.end(), gui_.commands().begin(), gui_.commands().end());
  renderer_->render(frame_);
}

void RenderSystem::collectScene() {
  const RenderSettings& settings = engine_.scenes().renderSettings();
  frame_.ambient = settings.ambient;
  frame_.fog = {settings.fog, settings.fogColor, settings.fogStart, settings.fogEnd};
  if (!skyLookFor(settings.skyMaterial, frame_.sky) && !settings.skyMaterial.empty())
    reportOnce("sky " + settings.skyMaterial,
               "render: no sky material named \"" + settings.skyMaterial + "\"; using the camera's background");

  const std::shared_ptr<const MeshData> plane = meshes_.get("plane"), terrain = meshes_.get("heightfield");
  std::vector<MeshRenderer::DrawCache*>& casters = casters_;
  std::vector<MeshRenderer::DrawCache*>& receivers = receivers_;
  casters.clear();
  receivers.clear();
  itemCaches_.clear();

  // The camera first: meshes it cannot see are left out as they are collected.
  Camera* camera = activeCamera();
  Vec4 planes[6];
  if (camera) {
    const Transform& t = camera->transform();
    frame_.camera.present = true;
    frame_.camera.position = t.position();
    frame_.camera.view = cameraViewMatrix(t.position(), t.rotation());
    frame_.camera.projection = cameraProjectionMatrix(camera->fieldOfView, frame_.screen.x / frame_.screen.y,
                                                      camera->nearClip, camera->farClip);
    frame_.camera.background = camera->background;
    // The view's six planes (inward normals), from the rows of the view-projection matrix.
    const Mat4 vp = frame_.camera.viewProjection();
    const Vec4 row[4] = {glm::row(vp, 0), glm::row(vp, 1), glm::row(vp, 2), glm::row(vp, 3)};
    const Vec4 rows[6] = {row[3] + row[0], row[3] - row[0], row[3] + row[1], row[3] - row[1], row[3] + row[2], row[3] - row[2]};
    for (int i = 0; i < 6; ++i) planes[i] = rows[i] / glm::length(Vec3(rows[i]));
  }
  auto outside = [&](const Vec3& c, float r) {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -r) return true;
    return false;
  };

  // Each kind from its own list, kept as components are enabled and disabled: meshes in the order they
  // were enabled (the renderer sorts them), the few others in scene order.
  ComponentKinds& kinds = engine_.kinds();
  std::size_t culled = 0;
  kinds.enabled<MeshRenderer>().forEach<MeshRenderer>([&](MeshRenderer& mr) {
    MeshRenderer::DrawCache& dc = mr.drawCache_;
    if (!mr.customMesh && (dc.library != &meshes_ || dc.meshName != mr.mesh)) {
      dc.library = &meshes_;
      dc.meshName = mr.mesh;
      dc.detail[0] = meshes_.get(mr.mesh);
      dc.detail[1] = dc.detail[2] = nullptr;
    }
    const std::shared_ptr<const MeshData>& mesh = mr.customMesh ? mr.customMesh : dc.detail[0];
    if (!mesh) {
      SceneObject& o = mr.object();
      reportOnce("mesh " + mr.mesh, "render: \"" + o.path() + "\" asks for a mesh named \"" + mr.mesh +
                                          "\", which does not exist (it is not drawn)");
      return;
    }
    const Transform& transform = mr.transform();
    const Mat4& model = transform.localToWorld();
    // The matrix is compared only when it has been worked out again since the last look: most meshes
    // never move.
    if (dc.mesh != mesh || dc.worldStamp != transform.worldStamp() || dc.transform != &transform) {
      dc.worldStamp = transform.worldStamp();
      dc.transform = &transform;
      if (dc.mesh != mesh || dc.model != model) {  // moved, or another mesh: work it out again
        if (dc.mesh != mesh) dc.localBounds = boundsOf(mesh);
        dc.mesh = mesh;
        dc.model = model;
        const MeshBounds& b = dc.localBounds;
        const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
        dc.centre = Vec3(model * Vec4(b.center(), 1.f));
        dc.radius = 0.5f * glm::length(b.size()) * scale;
        dc.haveBounds = false;
        dc.shadowGrounds = 0;
      }
    }
    const std::uint32_t slot = meshIndex(mesh);  // every mesh has its slot, in this order, seen or not
    if (camera && outside(dc.centre, dc.radius)) {
      ++culled;
    } else {
      // Filled where it lies: an item built aside and copied in was written in small pieces and read
      // back in large ones, which the processor cannot pass on from its store buffer.
      FrameMesh& item = frame_.items.emplace_back();
      item.mesh = slot;
      item.model = model;
      item.color = mr.color;
      item.unlit = mr.unlit;
      itemCaches_.push_back({&dc, !mr.customMesh});
    }
    if (mesh == plane || mesh == terrain || mesh->ground) receivers.push_back(&dc);
    else if (mr.castShadows && !mr.unlit && mr.color.w > 0.5f) casters.push_back(&dc);
  });
  frame_.culled = culled;
  for (Component* c : kinds.enabled<Light>().inSceneOrder()) {
    const Light& light = static_cast<const Light&>(*c);
    const Transform& t = light.transform();
    FrameLight l;
    l.directional = light.type == LightType::Directional;
    l.direction = t.forward();
    l.position = t.position();
    l.color = Color(Vec3(light.color) * std::max(light.intensity, 0.f), 1.f);
    l.shadows = light.shadows;
    l.range = std::max(light.range, 1e-3f);
    frame_.lights.push_back(l);
  }
  for (Component* c : kinds.enabled<TextMesh>().inSceneOrder()) {
    const TextMesh& text = static_cast<const TextMesh&>(*c);
    if (!text.text.empty())
      frame_.texts.push_back({text.text, text.transform().localToWorld(), 4.f * text.characterSize, text.color});
  }
  for (Component* c : kinds.enabled<ParticleSystem>().inSceneOrder()) {
    const ParticleSystem& ps = static_cast<const ParticleSystem&>(*c);
    for (const ParticleSystem::Particle& p : ps.particles()) {
      const float t = p.lifetime > 0.f ? clamp01(p.age / p.lifetime) : 1.f;
      frame_.particles.push_back({p.position, ps.startSize, glm::mix(ps.startColor, ps.endColor, t)});
    }
  }
  placeShadows(casters, receivers);
  if (camera) {
    pickDetail(camera->fieldOfView);
    std::erase_if(frame_.shadows, [&](const FrameShadow& s) { return outside(s.center, s.radius); });
  }
}

// Coarser meshes for the primitives that stand far off: their slots come after every mesh's own.
void RenderSystem::pickDetail(float fieldOfView) {
  // Pixels per world unit at distance 1.
  const float focal = frame_.screen.y / (2.f * std::tan(glm::radians(std::clamp(fieldOfView, 1.f, 179.f)) * 0.5f));
  for (std::size_t i = 0; i < frame_.items.size(); ++i) {
    if (!itemCaches_[i].builtin) continue;
    MeshRenderer::DrawCache& dc = *itemCaches_[i].cache;
    const float distance = std::max(glm::length(dc.centre - frame_.camera.position), 1e-3f);
    const float pixels = dc.radius * focal / distance;
    if (pixels < kReducedDetailPixels) {
      const int d = pixels < kMinimalDetailPixels ? 2 : 1;
      if (!dc.detail[d]) dc.detail[d] = meshes_.get(dc.meshName, d == 2 ? MeshDetail::Minimal : MeshDetail::Reduced);
      frame_.items[i].mesh = meshIndex(dc.detail[d]);
    }
  }
}

void RenderSystem::placeShadows(const std::vector<MeshRenderer::DrawCache*>& casters,
                                const std::vector<MeshRenderer::DrawCache*>& receivers) {
  if (casters.empty() || receivers.empty()) return;
  // The shadows fall along the first shadow-casting directional light, else straight down; without a
  // shadow-casting light there are none.
  const FrameLight* sun = nullptr;
  bool anyShadows = false;
  for (const FrameLight& l : frame_.lights) {
    if (!l.shadows) continue;
    anyShadows = true;
    if (l.directional && !sun) sun = &l;
  }
  if (!anyShadows) return;
  Vec3 fall{0.f, -1.f, 0.f};
  if (sun && sun->direction.y < -0.2f) fall = glm::normalize(sun->direction);

  // A caster that has not moved keeps its shadow while the grounds and the fall are those it was placed
  // with: they are numbered, and the number changes when any of them does.
  groundsNow_.clear();
  for (const MeshRenderer::DrawCache* r : receivers) groundsNow_.push_back({r->mesh.get(), r->model});
  if (groundsNow_ != groundsThen_ || fall != fallThen_) {
    std::swap(groundsNow_, groundsThen_);
    fallThen_ = fall;
    ++groundsStamp_;
  }

  // The grounds are made when a shadow is to be placed again, and kept while they stay the same.
  std::vector<Ground>& grounds = grounds_;
  if (groundsMadeAt_ != groundsStamp_) grounds.clear();
  const std::shared_ptr<const MeshData> terrain = meshes_.get("heightfield");
  auto makeGrounds = [&] {
    groundsMadeAt_ = groundsStamp_;
    for (const MeshRenderer::DrawCache* r : receivers) {
      Ground g;
      g.mesh = r->mesh;
      g.area = worldBounds(boundsOf(r->mesh), r->model);
      g.terrain = r->mesh == terrain;
      if (!g.terrain && r->mesh != meshes_.get("plane")) g.grid = r->mesh->ground.get();
      g.model = r->model;
      g.inverse = glm::inverse(r->model);
      g.origin = Vec3(r->model[3]);
      g.normal = glm::normalize(glm::transpose(glm::inverse(glm::mat3(r->model))) * axis::up);
      grounds.push_back(g);
    }
    // Squares over the grounds' areas together. A ground's first and last squares come from the same
    // rounding as a point's, so a point inside its area falls in a square it is listed in.
    Vec2 lo{1e30f}, hi{-1e30f};
    cellsUsable_ = true;
    for (const Ground& g : grounds) {
      const Vec4 area{g.area.min.x, g.area.min.z, g.area.max.x, g.area.max.z};
      for (int k = 0; k < 4; ++k)
        if (!std::isfinite(area[k])) cellsUsable_ = false;
      lo = glm::min(lo, Vec2(area.x, area.y));
      hi = glm::max(hi, Vec2(area.z, area.w));
    }
    everyGround_.resize(grounds.size());
    for (std::uint32_t i = 0; i < grounds.size(); ++i) everyGround_[i] = i;
    if (!cellsUsable_) return;
    cellsMin_ = lo;
    cellSize_ = glm::max((hi - lo) / static_cast<float>(kGroundCells), Vec2(1e-3f));
    // Counted, then filled: each square's grounds in their order.
    cellStart_.assign(kGroundCells * kGroundCells + 1, 0);
    auto eachSquare = [&](const Ground& g, auto&& visit) {
      const int x0 = cellOf(g.area.min.x, 0), x1 = cellOf(g.area.max.x, 0);
      const int z0 = cellOf(g.area.min.z, 1), z1 = cellOf(g.area.max.z, 1);
      for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) visit(static_cast<std::size_t>(z * kGroundCells + x));
    };
    for (const Ground& g : grounds) eachSquare(g, [&](std::size_t k) { ++cellStart_[k + 1]; });
    for (std::size_t k = 1; k < cellStart_.size(); ++k) cellStart_[k] += cellStart_[k - 1];
    cellGrounds_.resize(cellStart_.back());
    cellFill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (std::uint32_t i = 0; i < grounds.size(); ++i)
      eachSquare(grounds[i], [&](std::size_t k) { cellGrounds_[cellFill_[k]++] = i; });
  };
  auto groundsAt = [&](const Vec3& c) -> std::span<const std::uint32_t> {
    if (!cellsUsable_ || !std::isfinite(c.x) || !std::isfinite(c.z)) return everyGround_;  // one by one
    if (c.x < cellsMin_.x || c.z < cellsMin_.y) return {};
    const int x = cellOf(c.x, 0), z = cellOf(c.z, 1);
    const std::size_t k = static_cast<std::size_t>(z * kGroundCells + x);
    return std::span<const std::uint32_t>(cellGrounds_).subspan(cellStart_[k], cellStart_[k + 1] - cellStart_[k]);
  };

  for (MeshRenderer::DrawCache* caster : casters) {
    MeshRenderer::DrawCache& dc = *caster;
    if (dc.shadowGrounds != groundsStamp_) {
      if (groundsMadeAt_ != groundsStamp_) makeGrounds();
      if (!dc.haveBounds) {
        dc.bounds = worldBounds(dc.localBounds, dc.model);
        dc.haveBounds = true;
      }
      dc.shadowGrounds = groundsStamp_;
      dc.hasShadow = shadowBelow(dc.bounds, fall, grounds, groundsAt(dc.bounds.center()), dc.shadow);
    }
    if (dc.hasShadow) frame_.shadows.push_back(dc.shadow);
  }
}

}  // namespace hf
