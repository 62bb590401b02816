// Sky presets and the gradient formula (mirrored in the GL sky shader; keep the two the same).
#include "platform/render/sky.h"

#include <algorithm>
#include <cmath>

namespace hf {

// Looks up a preset's colours by name and blends them into the sky's colour in one direction. An
// unmatched name resets the look, so no old colours remain.
bool skyLookFor(std::string_view material, SkyLook& out) {
  if (material == "SkyDay") {
    out = {true, {0.16f, 0.42f, 0.82f, 1.f}, {0.70f, 0.84f, 0.96f, 1.f}, {0.36f, 0.40f, 0.36f, 1.f},
           {1.0f, 0.95f, 0.80f, 1.f}};
    return true;
  }
  if (material == "SkyDusk") {
    out = {true, {0.10f, 0.10f, 0.30f, 1.f}, {0.96f, 0.52f, 0.30f, 1.f}, {0.18f, 0.12f, 0.15f, 1.f},
           {1.0f, 0.60f, 0.30f, 1.f}};
    return true;
  }
  out = {};
  return false;
}

Color skyColor(const SkyLook& sky, const Vec3& direction, const Vec3& toSun, bool fog, const Color& fogColor) {
  const float y = direction.y;
  Vec3 c;
  // Above the horizon the 0.6 power brings the zenith colour in early; below it, the ground colour
  // is complete by y = -0.25.
  if (y >= 0.f) c = glm::mix(Vec3(sky.horizon), Vec3(sky.zenith), std::pow(std::min(y, 1.f), 0.6f));
  else c = glm::mix(Vec3(sky.horizon), Vec3(sky.ground), std::clamp(-y * 4.f, 0.f, 1.f));
  const float s = std::max(glm::dot(direction, toSun), 0.f);
  c += Vec3(sky.sun) * (std::pow(s, 600.f) + 0.25f * std::pow(s, 10.f));
  // Fog is complete at the horizon, half at |y| = 0.125 and gone from 0.25.
  if (fog) c = glm::mix(c, Vec3(fogColor), std::clamp(1.f - std::fabs(y) * 4.f, 0.f, 1.f));
  return {glm::clamp(c, Vec3(0.f), Vec3(1.f)), 1.f};
}

}  // namespace hf
