// The vertices of 2D shapes and letters for the flat shader: UI quads (plain, rounded, circle), text
// commands with their letter animations, and texts in the world (already placed in world space).
// CPU only; the renderer uploads and draws a batch in one call.
#pragma once
#include <vector>

#include "backends/gl/font_atlas.h"
#include "platform/render/frame.h"

namespace hf {

struct FlatVertex {
  float x, y, z;
  float u, v;
  float r, g, b, a;
  float kind, radius, width, height;  // see the flat shader
};

class FlatBatch {
 public:
  void clear() { vertices_.clear(); }
  void add(const UiCommand& c, const FontAtlas& font);
  void addWorldText(const FrameText3D& t, const FontAtlas& font);

  const std::vector<FlatVertex>& vertices() const { return vertices_; }
  std::size_t quadCount() const { return vertices_.size() / 4; }

 private:
  void quad(const Vec3 corners[4], const Vec2& uvMin, const Vec2& uvMax, const Color& color, float kind,
            float radius, const Vec2& size);
  std::vector<FlatVertex> vertices_;
  std::vector<GlyphQuad> glyphs_;  // scratch
};

}  // namespace hf
