// Builds the primitive meshes once each; they are never changed afterwards, so the cache needs no reset.
#include "platform/physics/primitive_meshes.h"

#include <cmath>
#include <map>
#include <mutex>
#include <string>

namespace hf {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 16;  // around the axis: enough for collisions, cheap to build

void quad(TriangleMesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

TriangleMesh box() {
  TriangleMesh m;
  for (int i = 0; i < 8; ++i)
    m.vertices.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
  quad(m, 0, 2, 3, 1);  // -Z
  quad(m, 4, 5, 7, 6);  // +Z
  quad(m, 0, 4, 6, 2);  // -X
  quad(m, 1, 3, 7, 5);  // +X
  quad(m, 0, 1, 5, 4);  // -Y
  quad(m, 2, 6, 7, 3);  // +Y
  return m;
}

// Rings of `kSegments` vertices at the given heights and radii, joined by quads; each end is closed by
// a fan to a centre point at the given height (the ring's own height for a flat cap, a pole otherwise).
TriangleMesh lathe(const std::vector<std::pair<float, float>>& rings, const float* bottom, const float* top) {
  TriangleMesh m;
  for (auto [y, r] : rings)
    for (int s = 0; s < kSegments; ++s) {
      const float a = 2 * kPi * s / kSegments;
      m.vertices.push_back({r * std::cos(a), y, r * std::sin(a)});
    }
  const auto at = [](std::size_t ring, int s) {
    return static_cast<std::uint32_t>(ring * kSegments + (s % kSegments));
  };
  for (std::size_t i = 0; i + 1 < rings.size(); ++i)
    for (int s = 0; s < kSegments; ++s) quad(m, at(i, s), at(i + 1, s), at(i + 1, s + 1), at(i, s + 1));
  const auto fan = [&](std::size_t ring, float y, bool up) {
    const auto centre = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({0.f, y, 0.f});
    for (int s = 0; s < kSegments; ++s) {
      if (up) m.indices.insert(m.indices.end(), {centre, at(ring, s + 1), at(ring, s)});
      else m.indices.insert(m.indices.end(), {centre, at(ring, s), at(ring, s + 1)});
    }
  };
  if (bottom) fan(0, *bottom, false);
  if (top) fan(rings.size() - 1, *top, true);
  return m;
}

// Two half-spheres of `radius` whose centres are `half` below and above 0 (a sphere when half is 0).
TriangleMesh rounded(float radius, float half) {
  std::vector<std::pair<float, float>> rings;
  const int steps = kSegments / 2;
  for (int i = 1; i < steps; ++i) {
    const float a = -kPi / 2 + kPi * static_cast<float>(i) / steps;
    const float y = radius * std::sin(a), r = radius * std::cos(a);
    if (2 * i < steps) rings.push_back({y - half, r});
    else if (2 * i > steps) rings.push_back({y + half, r});
    else {
      rings.push_back({-half, r});
      if (half > 0) rings.push_back({half, r});
    }
  }
  const float bottom = -radius - half, top = radius + half;
  return lathe(rings, &bottom, &top);
}

TriangleMesh cylinder() {
  const float bottom = -1.f, top = 1.f;
  return lathe({{-1.f, 0.5f}, {1.f, 0.5f}}, &bottom, &top);
}

TriangleMesh cone() {
  const float bottom = -0.5f, top = 0.5f;
  return lathe({{-0.5f, 0.5f}}, &bottom, &top);
}

TriangleMesh plane() {
  TriangleMesh m;
  m.vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  quad(m, 0, 3, 2, 1);  // facing +Y
  return m;
}

std::shared_ptr<const TriangleMesh> build(std::string_view name) {
  if (name == "box" || name == "cube") return std::make_shared<TriangleMesh>(box());
  if (name == "sphere") return std::make_shared<TriangleMesh>(rounded(0.5f, 0.f));
  if (name == "capsule") return std::make_shared<TriangleMesh>(rounded(0.5f, 0.5f));
  if (name == "cylinder") return std::make_shared<TriangleMesh>(cylinder());
  if (name == "cone") return std::make_shared<TriangleMesh>(cone());
  if (name == "plane") return std::make_shared<TriangleMesh>(plane());
  return nullptr;
}

}  // namespace

std::shared_ptr<const TriangleMesh> primitiveMesh(std::string_view name) {
  static std::mutex lock;  // built once per name; shared, never changed
  static std::map<std::string, std::shared_ptr<const TriangleMesh>, std::less<>> cache;
  std::lock_guard<std::mutex> guard(lock);
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto mesh = build(name);
  if (mesh) cache.emplace(std::string(name), mesh);
  return mesh;
}

}  // namespace hf
