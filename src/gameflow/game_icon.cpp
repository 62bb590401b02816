#include "gameflow/game_icon.h"

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"

namespace hf {

namespace {

// Distances in the icon's own units: the tile spans -1..1 in x and y, y up.
float circle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }

float roundedBox(Vec2 p, Vec2 half, float r) {
  const Vec2 q = glm::abs(p) - half + Vec2(r);
  return glm::length(glm::max(q, Vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - r;
}

// A horn: a thick arc that thins to a point, from `base` curving up and out.
float horn(Vec2 p, Vec2 base, float side) {
  float best = 1e9f;
  constexpr int kSteps = 24;
  for (int i = 0; i <= kSteps; ++i) {
    const float t = static_cast<float>(i) / kSteps;
    const Vec2 c = base + Vec2(side * (0.30f * t + 0.12f * t * t), 0.42f * t - 0.10f * t * t * t);
    best = std::min(best, circle(p, c, 0.105f * (1.f - t) + 0.012f));
  }
  return best;
}

struct Layer {
  float distance;
  Vec4 colour;
};

// Coverage of a shape whose edge lies at distance 0, over about one pixel.
float coverage(float d, float pixel) { return std::clamp(0.5f - d / pixel, 0.f, 1.f); }

Vec4 over(const Vec4& below, const Vec4& top, float a) {
  const float ta = top.a * a;
  const float outA = ta + below.a * (1.f - ta);
  if (outA <= 0.f) return Vec4(0.f);
  const Vec3 rgb = (Vec3(top) * ta + Vec3(below) * below.a * (1.f - ta)) / outA;
  return {rgb, outA};
}

}  // namespace

std::vector<std::uint8_t> paintGameIcon(int size) {
  size = std::clamp(size, 16, 1024);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
  const float pixel = 2.f / static_cast<float>(size);
  const Vec4 skyTop{0.16f, 0.42f, 0.82f, 1.f}, skyLow{0.70f, 0.84f, 0.96f, 1.f};
  const Vec4 grass{0.30f, 0.62f, 0.25f, 1.f};
  const Vec4 hide{0.28f, 0.56f, 0.54f, 1.f}, belly{0.80f, 0.78f, 0.52f, 1.f};
  const Vec4 hornColour{0.95f, 0.90f, 0.78f, 1.f}, dark{0.10f, 0.10f, 0.08f, 1.f}, white{1.f, 1.f, 1.f, 1.f};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Vec2 p{(static_cast<float>(x) + 0.5f) * pixel - 1.f, 1.f - (static_cast<float>(y) + 0.5f) * pixel};
      Vec4 c(0.f);
      // The tile: sky above a hill.
      const float tile = roundedBox(p, Vec2(0.94f), 0.22f);
      const float skyShare = std::clamp((p.y + 1.f) * 0.5f, 0.f, 1.f);
      Vec4 back = glm::mix(skyLow, skyTop, skyShare);
      const float hill = p.y - (-0.45f + 0.12f * std::cos(p.x * 2.2f));
      if (hill < 0.f) back = glm::mix(back, grass, coverage(hill, pixel));
      c = over(c, back, coverage(tile, pixel));
      // The head: a rounded skull with a long snout, horns behind, an eye and teeth.
      const Layer layers[] = {
          {horn(p, {-0.20f, 0.30f}, -1.f), hornColour},
          {horn(p, {0.10f, 0.34f}, 1.f), hornColour},
          {std::min(circle(p, {-0.05f, 0.05f}, 0.44f), roundedBox(p - Vec2(0.28f, -0.16f), {0.44f, 0.20f}, 0.16f)),
           hide},
          {roundedBox(p - Vec2(0.30f, -0.34f), {0.40f, 0.09f}, 0.08f), belly},
          {circle(p, {0.02f, 0.16f}, 0.105f), white},
          {circle(p, {0.05f, 0.15f}, 0.055f), dark},
          {circle(p, {0.62f, -0.06f}, 0.035f), dark},
      };
      for (const Layer& l : layers) c = over(c, l.colour, coverage(l.distance, pixel) * coverage(tile, pixel));
      // Teeth hanging from the upper jaw: small points over the lower one.
      for (int t = 0; t < 4; ++t) {
        const float tx = 0.14f + 0.15f * static_cast<float>(t), top = -0.24f, tip = -0.33f;
        const float tooth = std::max({std::fabs(p.x - tx) - 0.45f * (p.y - tip), tip - p.y, p.y - top});
        c = over(c, white, coverage(tooth, pixel) * coverage(tile, pixel));
      }
      const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
      for (int k = 0; k < 4; ++k)
        out[i + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(std::lround(std::clamp(c[k], 0.f, 1.f) * 255.f));
    }
  }
  return out;
}

}  // namespace hf
