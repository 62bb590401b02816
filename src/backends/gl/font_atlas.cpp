// Baking the signed-distance-field atlas and laying out text.
#define STB_TRUETYPE_IMPLEMENTATION
#include "backends/gl/font_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>

namespace hf {

namespace {

// The width is fixed; the height follows from how many rows the packing fills.
constexpr int kAtlasWidth = 1024;
constexpr int kPadding = FontAtlas::kFieldPixels;  // pixels of distance field around each glyph
constexpr unsigned char kEdge = 128;  // the field's value on the outline

// Bold is for titles and signs: ASCII and the check mark are enough there.
std::vector<std::uint32_t> bakedCodePoints(bool bold) {
  std::vector<std::uint32_t> cps;
  for (std::uint32_t c = 32; c < 127; ++c) cps.push_back(c);
  if (bold) {
    cps.push_back(0x2713u);
    return cps;
  }
  // 127 to 159 are control characters with nothing to draw, so the range resumes at 160.
  for (std::uint32_t c = 160; c < 256; ++c) cps.push_back(c);
  // Punctuation, symbols and marks the game's texts use.
  for (std::uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2190u,
                          0x2191u, 0x2192u, 0x2193u, 0x25B6u, 0x2605u, 0x2713u, 0x2715u, 0x2764u})
    cps.push_back(c);
  return cps;
}

bool readFile(const std::string& path, std::vector<unsigned char>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // An empty file counts as unreadable, so the font parser is never handed a null buffer.
  return !out.empty();
}

}  // namespace

// The lead byte gives the length and the top bits, and each following byte adds six more: E2 9C 93
// starts as 2, becomes 0x9C, then 0x2713. A bad sequence costs one '?' and one byte only, so E2
// 'a' 'b' reads as '?', 'a', 'b' and the letters after the damage survive.
std::vector<std::uint32_t> decodeUtf8(std::string_view s) {
  std::vector<std::uint32_t> out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // The last byte needed is at i + extra, so it must be below the size before the loop below
    // reads it.
    const bool truncated = extra > 0 && i + static_cast<std::size_t>(extra) >= s.size();
    if (extra < 0 || truncated) {
      out.push_back('?');
      ++i;
      continue;
    }
    std::uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1Fu) : extra == 2 ? (c & 0x0Fu) : (c & 0x07u);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3Fu);
    }
    if (!ok) {
      out.push_back('?');
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

FontAtlas::~FontAtlas() {
  for (Face& f : faces_) delete static_cast<stbtt_fontinfo*>(f.info);
}

// Works in stages: read both fonts and list their glyphs, bake the fields in parallel, pack them
// into rows, then copy the pixels and fill in each glyph's place. pixels_ is set only after both
// fonts have been read, so a first load that fails leaves loaded() false and layout adds nothing.
bool FontAtlas::load(const std::string& regularPath, const std::string& boldPath, std::string& error) {
  struct Bitmap {
    int face;
    std::uint32_t cp;
    unsigned char* data;
    int w, h, xoff, yoff;
  };
  std::vector<Bitmap> jobs;  // every glyph to bake, in the order the packing below expects them
  const std::string paths[2] = {regularPath, boldPath};
  for (int fi = 0; fi < 2; ++fi) {
    const std::vector<std::uint32_t> cps = bakedCodePoints(fi == 1);
    Face& f = faces_[fi];
    if (!readFile(paths[fi], f.file)) {
      error = "cannot read the font " + paths[fi];
      return false;
    }
    auto* info = new stbtt_fontinfo();
    // Stored before the font is parsed, so the destructor frees it on the failure path too.
    // stb_truetype keeps a pointer into f.file, which must therefore stay unchanged for as long as
    // info is used.
    f.info = info;
    if (!stbtt_InitFont(info, f.file.data(), stbtt_GetFontOffsetForIndex(f.file.data(), 0))) {
      error = "the font " + paths[fi] + " is not a TrueType font";
      return false;
    }
    f.scale = stbtt_ScaleForPixelHeight(info, kBakePixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
    f.ascent = static_cast<float>(ascent) * f.scale;
    f.lineHeight = static_cast<float>(ascent - descent + gap) * f.scale;
    for (std::uint32_t cp : cps) {
      // Glyph index 0 means the font lacks the character. '?' is kept regardless because glyph()
      // falls back on it.
      if (cp != '?' && stbtt_FindGlyphIndex(info, static_cast<int>(cp)) == 0) continue;
      int advance = 0, bearing = 0;
      stbtt_GetCodepointHMetrics(info, static_cast<int>(cp), &advance, &bearing);
      Glyph g;
      g.advance = static_cast<float>(advance) * f.scale;
      f.glyphs[cp] = g;
      jobs.push_back({fi, cp, nullptr, 0, 0, 0, 0});
    }
  }
  // The distance fields are most of the start-up of a drawn run: baked on several threads at once
  // (each glyph on its own, so the atlas comes out the same), on this one alone where there are none.
  std::atomic<std::size_t> next{0};
  // The counter hands each index to one thread, which writes only that job's entry and just reads
  // the faces, so no lock is needed. The jobs vector must not grow while this runs. The field
  // changes by 128 / 4 = 32 per baked pixel: 192 lies 2 pixels inside the outline, 0 lies 4
  // outside.
  auto bake = [&] {
    for (std::size_t i = next++; i < jobs.size(); i = next++) {
      Bitmap& b = jobs[i];
      const Face& f = faces_[b.face];
      b.data = stbtt_GetCodepointSDF(static_cast<const stbtt_fontinfo*>(f.info), f.scale, static_cast<int>(b.cp),
                                     kPadding, kEdge, static_cast<float>(kEdge) / kPadding, &b.w, &b.h, &b.xoff, &b.yoff);
    }
  };
  std::vector<std::thread> helpers;
  // One is taken off because the calling thread bakes as well: 16 cores give 7 helpers, and an
  // unknown count (0) gives none.
  const unsigned wanted = std::min(8u, std::max(1u, std::thread::hardware_concurrency())) - 1;
  for (unsigned i = 0; i < wanted; ++i) {
    try {
      helpers.emplace_back(bake);
    } catch (const std::system_error&) {
      break;
    }
  }
  // This call takes jobs until none are left, so the work completes even if no helper could be
  // started. The joins must come before any bitmap is read.
  bake();
  for (std::thread& t : helpers) t.join();
  std::vector<Bitmap> bitmaps;
  // A glyph without an outline, such as the space, has no bitmap. It keeps its advance and a size
  // of zero, which layout uses to skip its quad.
  for (const Bitmap& b : jobs)
    if (b.data) bitmaps.push_back(b);

  // Shelf packing, tallest first so rows waste little.
  std::sort(bitmaps.begin(), bitmaps.end(), [](const Bitmap& a, const Bitmap& b) { return a.h > b.h; });
  struct Place {
    int x, y;
  };
  std::vector<Place> places(bitmaps.size());
  int x = 1, y = 1, rowHeight = 0;
  for (std::size_t i = 0; i < bitmaps.size(); ++i) {
    // A one-pixel gap on every side keeps filtered sampling from picking up a neighbouring glyph.
    if (x + bitmaps[i].w + 1 > kAtlasWidth) {
      x = 1;
      y += rowHeight + 1;
      rowHeight = 0;
    }
    places[i] = {x, y};
    x += bitmaps[i].w + 1;
    rowHeight = std::max(rowHeight, bitmaps[i].h);
  }
  width_ = kAtlasWidth;
  // Adds the bottom border and rounds up to a multiple of 4: 42 rows become 44.
  height_ = (y + rowHeight + 1 + 3) / 4 * 4;
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
  const float W = static_cast<float>(width_), H = static_cast<float>(height_);
  for (std::size_t i = 0; i < bitmaps.size(); ++i) {
    const Bitmap& b = bitmaps[i];
    const Place p = places[i];
    for (int row = 0; row < b.h; ++row)
      std::copy_n(b.data + row * b.w, b.w,
                  pixels_.begin() + static_cast<std::ptrdiff_t>((p.y + row) * width_ + p.x));
    Glyph& g = faces_[b.face].glyphs[b.cp];
    // stb_truetype measures yoff downwards to the bitmap's top, whereas offset is the lower edge
    // with y up: yoff -20 and height 24 give -4, four pixels below the baseline.
    g.offset = {static_cast<float>(b.xoff), static_cast<float>(-b.yoff - b.h)};
    g.size = {static_cast<float>(b.w), static_cast<float>(b.h)};
    // Bitmap rows run from the top down, so uvMin takes the larger v and matches the quad's lower
    // corner.
    g.uvMin = {static_cast<float>(p.x) / W, static_cast<float>(p.y + b.h) / H};
    g.uvMax = {static_cast<float>(p.x + b.w) / W, static_cast<float>(p.y) / H};
    stbtt_FreeSDF(b.data, nullptr);
  }
  return true;
}

const FontAtlas::Glyph* FontAtlas::glyph(const Face& f, std::uint32_t cp) const {
  if (auto it = f.glyphs.find(cp); it != f.glyphs.end()) return &it->second;
  if (auto it = f.glyphs.find('?'); it != f.glyphs.end()) return &it->second;
  return nullptr;
}

// Result in baked pixels; a = 0 stands for the start of a line. The cache is filled from a const
// method, so text must not be laid out or measured on one atlas from two threads at once.
float FontAtlas::kern(const Face& f, std::uint32_t a, std::uint32_t b) const {
  if (!f.info || a == 0) return 0.f;
  const std::uint64_t pair = (static_cast<std::uint64_t>(a) << 32) | b;
  if (auto it = f.kerning.find(pair); it != f.kerning.end()) return it->second;
  const float k = static_cast<float>(stbtt_GetCodepointKernAdvance(static_cast<const stbtt_fontinfo*>(f.info),
                                                                   static_cast<int>(a), static_cast<int>(b))) * f.scale;
  f.kerning.emplace(pair, k);
  return k;
}

// Expects a single line: '\n' has no glyph here and would be measured as '?'.
float FontAtlas::measure(std::string_view line, float size, bool bold) const {
  const Face& f = faces_[bold ? 1 : 0];
  const float k = size / kBakePixels;
  float w = 0.f;
  std::uint32_t prev = 0;
  for (std::uint32_t cp : decodeUtf8(line)) {
    if (const Glyph* g = glyph(f, cp)) w += (g->advance + kern(f, prev, cp)) * k;
    prev = cp;
  }
  return w;
}

void FontAtlas::layout(std::string_view text, float size, bool bold, const Vec4& rect, TextAlign align,
                       std::vector<GlyphQuad>& out) const {
  if (!loaded() || size <= 0.f || text.empty()) return;
  const Face& f = faces_[bold ? 1 : 0];
  const float k = size / kBakePixels;
  const std::vector<std::uint32_t> cps = decodeUtf8(text);

  // Lines as [begin, end) ranges of code points, with their widths.
  struct Line {
    std::size_t begin, end;
    float width;
  };
  std::vector<Line> lines;
  const float maxWidth = rect.z;
  std::size_t begin = 0;
  // The test includes the end itself, so text ending in '\n' gets a last empty line, and there is
  // always at least one line.
  while (begin <= cps.size()) {
    float width = 0.f;
    std::size_t i = begin, lastSpace = std::string::npos;
    float widthAtSpace = 0.f;
    std::uint32_t prev = 0;
    bool broke = false;
    for (; i < cps.size() && cps[i] != '\n'; ++i) {
      const Glyph* g = glyph(f, cps[i]);
      const float step = g ? (g->advance + kern(f, prev, cps[i])) * k : 0.f;
      // Wraps at the last space, which is dropped. With letters 20 wide, spaces 10 and a limit of
      // 80, "aa bb" reaches 90 at the last b, so the line ends at the space with width 40 and b
      // starts the next. A word with no space before it runs past the edge instead.
      if (maxWidth > 0.f && width + step > maxWidth && cps[i] != ' ' && lastSpace != std::string::npos) {
        lines.push_back({begin, lastSpace, widthAtSpace});
        begin = lastSpace + 1;
        broke = true;
        break;
      }
      if (cps[i] == ' ') {
        lastSpace = i;
        widthAtSpace = width;
      }
      width += step;
      prev = cps[i];
    }
    if (broke) continue;
    lines.push_back({begin, i, width});
    begin = i + 1;
  }

  const float spacing = f.lineHeight * k;
  // The last line counts as the text size, not the full line spacing: two lines of size 20 spaced
  // 24 apart make a block of 44.
  const float block = static_cast<float>(lines.size() - 1) * spacing + kBakePixels * k;
  const float top = rect.y + rect.w * 0.5f + block * 0.5f;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    const float baseline = top - f.ascent * k - static_cast<float>(li) * spacing;
    float pen = rect.x;
    // With a zero-width rectangle this centres the line on rect.x, and right alignment ends it
    // there.
    if (align == TextAlign::Center) pen += (rect.z - line.width) * 0.5f;
    else if (align == TextAlign::Right) pen += rect.z - line.width;
    std::uint32_t prev = 0;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const Glyph* g = glyph(f, cps[i]);
      if (!g) continue;
      pen += kern(f, prev, cps[i]) * k;
      if (g->size.x > 0.f) {
        GlyphQuad q;
        q.min = {pen + g->offset.x * k, baseline + g->offset.y * k};
        q.max = q.min + g->size * k;
        q.uvMin = g->uvMin;
        q.uvMax = g->uvMax;
        // An index into the whole text, not the line, so letter animations continue across wrapped
        // lines.
        q.letter = i;
        out.push_back(q);
      }
      pen += g->advance * k;
      prev = cps[i];
    }
  }
}

}  // namespace hf
