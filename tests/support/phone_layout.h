// What a phone's screen asks of a layout, shared by the layout tests: the smallest text a player reads
// and the finger's width between two buttons, and the gap between two rectangles.
#pragma once
#include <algorithm>
#include <cmath>

#include "platform/core/math.h"

namespace hf::test {

constexpr float kLeastTextPixels = 14.f;
constexpr float kLeastButtonGapPixels = 48.f;

// The gap between two rectangles (x, y, width, height), 0 when they touch or overlap.
inline float gapBetween(const Vec4& a, const Vec4& b) {
  const float dx = std::max({0.f, b.x - (a.x + a.z), a.x - (b.x + b.z)});
  const float dy = std::max({0.f, b.y - (a.y + a.w), a.y - (b.y + b.w)});
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace hf::test
