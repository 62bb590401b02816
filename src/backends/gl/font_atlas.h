// Text for the GL renderer: the DejaVu fonts (regular with Latin-1 and the game's symbols, bold with
// ASCII and the check mark) baked into one signed-distance-field atlas with stb_truetype, and the
// layout of lines of text into glyph quads (alignment, wrapping).
// CPU only; the renderer uploads the atlas as a one-channel texture.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/widgets.h"

namespace hf {

struct GlyphQuad {
  Vec2 min{0.f}, max{0.f};  // corners, y up
  Vec2 uvMin{0.f}, uvMax{0.f};
  std::size_t letter = 0;  // index of the code point in the text
};

class FontAtlas {
 public:
  static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  static constexpr float kBakePixels = 32.f;  // the size the letters are baked at
  static constexpr int kFieldPixels = 4;      // the distance field reaches this far each side of an outline

  // Bakes both fonts; false with `error` when a font file is missing or broken.
  bool load(const std::string& regularPath, const std::string& boldPath, std::string& error);
  bool loaded() const { return !pixels_.empty(); }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  // Lays `text` out at `size` (the height from the lowest descender to the highest ascender, in the
  // rectangle's units) inside `rect` (x, y lower left, y up): lines split at '\n' and wrapped at the
  // rectangle's width when it is above 0, aligned horizontally, the block centred vertically on the
  // rectangle. Letters the fonts lack are drawn as '?'. Appends to `out`.
  void layout(std::string_view text, float size, bool bold, const Vec4& rect, TextAlign align,
              std::vector<GlyphQuad>& out) const;
  // Width of one line of text at `size`.
  float measure(std::string_view line, float size, bool bold) const;

 private:
  struct Glyph {
    Vec2 uvMin{0.f}, uvMax{0.f};
    Vec2 offset{0.f}, size{0.f};  // of the bitmap from the pen on the baseline, baked pixels, y up
    float advance = 0.f;          // baked pixels
  };
  struct Face {
    std::vector<unsigned char> file;
    std::unordered_map<std::uint32_t, Glyph> glyphs;
    float scale = 1.f;  // font units to baked pixels
    float ascent = 0.f, lineHeight = 0.f;  // baked pixels
    void* info = nullptr;  // stbtt_fontinfo, kept for kerning
    mutable std::unordered_map<std::uint64_t, float> kerning;  // looked up once per pair of letters
  };
  const Glyph* glyph(const Face& f, std::uint32_t cp) const;
  float kern(const Face& f, std::uint32_t a, std::uint32_t b) const;

  Face faces_[2];  // regular, bold
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;

 public:
  FontAtlas() = default;
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;
};

// The code points of UTF-8 text; a broken byte reads as '?'.
std::vector<std::uint32_t> decodeUtf8(std::string_view text);

}  // namespace hf
