// The sky materials: gradient skies named by the scene's render settings ("SkyDay", "SkyDusk"), and
// the colour of the sky in a direction, the same formula the GPU's sky pass uses.
#pragma once
#include <string_view>

#include "platform/core/math.h"

namespace hf {

struct SkyLook {
  bool gradient = false;  // false: the camera's background colour fills the screen
  Color zenith{0.f}, horizon{0.f}, ground{0.f};
  Color sun{0.f};  // added around the sun's direction
};

// The look of a sky material; false for an unknown name (the look is then a plain background).
bool skyLookFor(std::string_view material, SkyLook& out);

// `toSun` is the unit direction toward the sun (zero: no sun). With fog on, the horizon band takes
// the fog colour so the distance fades into the sky.
Color skyColor(const SkyLook& sky, const Vec3& direction, const Vec3& toSun, bool fog, const Color& fogColor);

}  // namespace hf
