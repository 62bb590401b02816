// The sky materials: gradient skies named by the scene's render settings, and the colour of the sky
// in a direction, the same formula the GPU's sky pass uses. The engine has none of its own: a game
// registers its looks by name once at start-up (SkyLooks::registered()).
#pragma once
#include <map>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace hf {

struct SkyLook {
  bool gradient = false;  // false: the camera's background colour fills the screen
  Color zenith{0.f}, horizon{0.f}, ground{0.f};
  Color sun{0.f};  // added around the sun's direction
};

// Named sky looks.
class SkyLooks {
 public:
  void add(std::string name, const SkyLook& look) { looks_[std::move(name)] = look; }
  const SkyLook* find(std::string_view name) const;

  // The looks the game registered (none until it does): what scenes name.
  static SkyLooks& registered();

 private:
  std::map<std::string, SkyLook, std::less<>> looks_;
};

// The look of a registered sky material; false for an unknown name (the look is then a plain
// background).
bool skyLookFor(std::string_view material, SkyLook& out);

// `toSun` is the unit direction toward the sun (zero: no sun). With fog on, the horizon band takes
// the fog colour so the distance fades into the sky.
Color skyColor(const SkyLook& sky, const Vec3& direction, const Vec3& toSun, bool fog, const Color& fogColor);

}  // namespace hf
