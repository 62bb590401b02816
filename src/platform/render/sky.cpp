// Named sky looks and the gradient formula (mirrored in the GL sky shader; keep the two the same).
#include "platform/render/sky.h"

#include <algorithm>
#include <cmath>

namespace hf {

const SkyLook* SkyLooks::find(std::string_view name) const {
  const auto it = looks_.find(name);
  return it == looks_.end() ? nullptr : &it->second;
}

SkyLooks& SkyLooks::registered() {
  static SkyLooks looks;
  return looks;
}

bool skyLookFor(std::string_view material, SkyLook& out) {
  const SkyLook* look = SkyLooks::registered().find(material);
  out = look ? *look : SkyLook{};
  return look != nullptr;
}

Color skyColor(const SkyLook& sky, const Vec3& direction, const Vec3& toSun, bool fog, const Color& fogColor) {
  const float y = direction.y;
  Vec3 c;
  // The 0.6 power lifts the colour quickly above the horizon: at y = 0.1 the mix is already about
  // a quarter of the way to the zenith. The min keeps a direction slightly over unit length from
  // overshooting.
  if (y >= 0.f) c = glm::mix(Vec3(sky.horizon), Vec3(sky.zenith), std::pow(std::min(y, 1.f), 0.6f));
  else c = glm::mix(Vec3(sky.horizon), Vec3(sky.ground), std::clamp(-y * 4.f, 0.f, 1.f));
  // Both powers below are even, so without this floor a direction facing away from the sun would
  // glow too. A zero toSun gives 0 and adds nothing.
  const float s = std::max(glm::dot(direction, toSun), 0.f);
  c += Vec3(sky.sun) * (std::pow(s, 600.f) + 0.25f * std::pow(s, 10.f));
  if (fog) c = glm::mix(c, Vec3(fogColor), std::clamp(1.f - std::fabs(y) * 4.f, 0.f, 1.f));
  return {glm::clamp(c, Vec3(0.f), Vec3(1.f)), 1.f};
}

}  // namespace hf
