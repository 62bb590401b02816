// Building flat vertices; the letter animations of text effects are applied here.
#include "backends/gl/flat_batch.h"

#include <algorithm>
#include <cmath>

namespace hf {

namespace {

constexpr float kKindShape = 0.f, kKindLetter = 1.f;
constexpr float kFieldPixels = static_cast<float>(FontAtlas::kFieldPixels);

// Rises from 0 at t = 0, overshoots to about 1.1 near t = 0.58 and settles at 1 when t = 1.
float easeOutBack(float t) {
  const float c1 = 1.70158f, c3 = c1 + 1.f, u = t - 1.f;
  return 1.f + c3 * u * u * u + c1 * u * u;
}

}  // namespace

// Corners run round the quad from the one that takes uvMin, in step with uvs. Each call adds
// exactly four vertices, which quadCount relies on.
void FlatBatch::quad(const Vec3 corners[4], const Vec2& uvMin, const Vec2& uvMax, const Color& color, float kind,
                     float radius, const Vec2& size) {
  const Vec2 uvs[4] = {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
  for (int i = 0; i < 4; ++i)
    vertices_.push_back({corners[i].x, corners[i].y, corners[i].z, uvs[i].x, uvs[i].y, color.x, color.y, color.z,
                         color.w, kind, radius, size.x, size.y});
}

void FlatBatch::add(const UiCommand& c, const FontAtlas& font) {
  if (c.kind == UiCommand::Kind::Quad) {
    const Vec4& r = c.rect;
    const Vec3 corners[4] = {{r.x, r.y, 0}, {r.x + r.z, r.y, 0}, {r.x + r.z, r.y + r.w, 0}, {r.x, r.y + r.w, 0}};
    const float side = std::min(r.z, r.w);
    // A rounded radius stops at half the shorter side: a 100 x 20 quad asking for 30 gets 10.
    const float radius = c.shape == UiShape::Rounded  ? std::clamp(c.cornerRadius, 0.f, 0.5f * side)
                         : c.shape == UiShape::Circle ? 0.5f * side
                                                      : 0.f;
    quad(corners, {0, 0}, {1, 1}, c.color, kKindShape, radius, {r.z, r.w});
    return;
  }
  glyphs_.clear();
  font.layout(c.text, c.fontPixels, c.bold, c.rect, c.align, glyphs_);
  // One screen pixel in field units: the field's 0..1 covers 2 x kFieldPixels baked pixels.
  const float edge = 0.75f * (FontAtlas::kBakePixels / std::max(c.fontPixels, 1.f)) / (2.f * kFieldPixels);
  for (const GlyphQuad& g : glyphs_) {
    Vec2 lo = g.min, hi = g.max;
    Color color = c.color;
    if (!c.letterProgress.empty()) {
      // Progress is indexed by code point, spaces and line breaks included; letters past the end
      // of the array show finished.
      const float p = g.letter < c.letterProgress.size() ? c.letterProgress[g.letter] : 1.f;
      if (p <= 0.f) continue;  // not started yet: hidden
      switch (c.effect) {
        case TextEntry::Fade:
          color.w *= p;
          break;
        case TextEntry::Drop: {
          // The fall slows as it lands: at p = 0.5 and 32 pixels the letter is still 6.4 above its
          // place.
          const float lift = (1.f - p) * (1.f - p) * c.fontPixels * 0.8f;
          lo.y += lift;
          hi.y += lift;
          color.w *= p;
          break;
        }
        case TextEntry::Pop: {
          const Vec2 mid = (lo + hi) * 0.5f;
          // A scale below 0 would mirror the letter, hence the clamp. Opacity is full from p =
          // 1/3, well before the size settles.
          const float s = std::max(easeOutBack(p), 0.f);
          lo = mid + (lo - mid) * s;
          hi = mid + (hi - mid) * s;
          color.w *= std::min(1.f, p * 3.f);
          break;
        }
        // The test for p <= 0 above already hides a letter until its turn, so there is nothing to
        // animate.
        case TextEntry::Typewriter:
          break;
      }
    }
    const Vec3 corners[4] = {{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}};
    // Letters carry edge in the radius slot: at 16 pixels it is 0.75 * 2 / 8 = 0.1875.
    quad(corners, g.uvMin, g.uvMax, color, kKindLetter, edge, hi - lo);
  }
}

void FlatBatch::addWorldText(const FrameText3D& t, const FontAtlas& font) {
  glyphs_.clear();
  // The zero rectangle turns wrapping off and centres the block on the object's origin.
  font.layout(t.text, t.lineHeight, true, {0, 0, 0, 0}, TextAlign::Center, glyphs_);
  for (const GlyphQuad& g : glyphs_) {
    // Mirrored in x: the text faces +Z, so its reading direction is the object's -X.
    const Vec2 local[4] = {{-g.min.x, g.min.y}, {-g.max.x, g.min.y}, {-g.max.x, g.max.y}, {-g.min.x, g.max.y}};
    Vec3 corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = Vec3(t.model * Vec4(local[i], 0.f, 1.f));
    quad(corners, g.uvMin, g.uvMax, t.color, kKindLetter, 0.f, g.max - g.min);
  }
}

}  // namespace hf
