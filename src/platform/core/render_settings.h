// The scene's look that is not an object: sky material, fog and ambient light.
#pragma once
#include <string>

#include "platform/core/math.h"

namespace hf {

struct RenderSettings {
  std::string skyMaterial;  // a look registered by name (render/sky.h); none: the camera's background
  bool fog = false;
  Color fogColor{0.7f, 0.75f, 0.8f, 1.f};
  float fogStart = 20.f;
  float fogEnd = 120.f;
  Color ambient{0.35f, 0.35f, 0.4f, 1.f};
};

}  // namespace hf
