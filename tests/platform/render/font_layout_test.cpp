// Text layout on the baked DejaVu atlas: UTF-8, alignment, line breaks, wrapping, missing letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "backends/gl/font_atlas.h"
#include "backends/gl/font_bake.h"

namespace hf {
namespace {

// Checks UTF-8 decoding, the baked font atlas and the glyph quads its layout produces. The atlas
// is loaded once for the whole suite and shared by the fixture's tests, which only read it; a
// failed load is kept as text and fails each of them in SetUp. Tests lay out a string with lay,
// then reduce the quads to edges or line tops to judge alignment and wrapping. The last two bake
// further atlases and compare them with the shared one.
class FontLayout : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    font_ = new FontAtlas();
    std::string error;
    if (!font_->load(FontAtlas::kRegularPath, FontAtlas::kBoldPath, error)) loadError_ = new std::string(error);
  }
  static void TearDownTestSuite() {
    delete font_;
    delete loadError_;
    font_ = nullptr;
    loadError_ = nullptr;
  }
  // The message is only evaluated when the assertion fails, so loadError_ is not dereferenced
  // while it is null.
  void SetUp() override { ASSERT_EQ(loadError_, nullptr) << *loadError_; }

  // Uses the regular face. The rectangle is x, y, width, height, and a width of 0 turns wrapping
  // off.
  std::vector<GlyphQuad> lay(std::string_view text, Vec4 rect, TextAlign align = TextAlign::Left, float size = 20.f) {
    std::vector<GlyphQuad> out;
    font_->layout(text, size, false, rect, align, out);
    return out;
  }
  static float left(const std::vector<GlyphQuad>& q) {
    // With no quads this start value is returned as it is, so an empty layout gives a huge left
    // edge rather than 0.
    float v = 1e9f;
    for (const auto& g : q) v = std::min(v, g.min.x);
    return v;
  }
  static float right(const std::vector<GlyphQuad>& q) {
    float v = -1e9f;
    for (const auto& g : q) v = std::max(v, g.max.x);
    return v;
  }
  static std::vector<float> lineTops(const std::vector<GlyphQuad>& q) {  // one per line, by the letters' tops
    std::vector<float> tops;
    // A letter joins a line when its top is within 8 units of one already recorded, so tall and
    // short letters count as one line. This suits the default size of 20; much larger text could
    // split a line.
    for (const auto& g : q)
      if (std::none_of(tops.begin(), tops.end(), [&](float t) { return std::abs(t - g.max.y) < 8.f; }))
        tops.push_back(g.max.y);
    return tops;
  }

  static inline FontAtlas* font_ = nullptr;
  static inline std::string* loadError_ = nullptr;
};

TEST(Utf8, DecodesCodePointsAndReplacesBrokenBytes) {
  EXPECT_EQ(decodeUtf8("A\xC3\xA9\xE2\x9C\x93"), (std::vector<std::uint32_t>{0x41, 0xE9, 0x2713}));
  // 0xFF cannot occur in UTF-8; it costs one question mark and the z after it survives.
  EXPECT_EQ(decodeUtf8("a\xFFz"), (std::vector<std::uint32_t>{'a', '?', 'z'}));
  // Each stray byte gets its own question mark, so two bytes of an unfinished three-byte sequence
  // give two.
  EXPECT_EQ(decodeUtf8("\xE2\x9C"), (std::vector<std::uint32_t>{'?', '?'}));  // cut short
}

TEST_F(FontLayout, BakesAnAtlasOfBothFaces) {
  EXPECT_EQ(font_->width(), 1024);
  EXPECT_GT(font_->height(), 32);
  // One value per pixel, with no separate colour channels.
  EXPECT_EQ(font_->pixels().size(), static_cast<std::size_t>(font_->width() * font_->height()));
  EXPECT_GT(font_->measure("Hornfield", 20.f, true), font_->measure("Hornfield", 20.f, false));  // bold is wider
}

TEST_F(FontLayout, AlignsWithinTheRectangle) {
  // Spans x 100 to 500 and y 50 to 90, so the middle is at (300, 70). The tolerances below leave
  // room for the blank margin around letter shapes.
  const Vec4 rect{100, 50, 400, 40};
  const auto l = lay("Score", rect, TextAlign::Left), c = lay("Score", rect, TextAlign::Center),
             r = lay("Score", rect, TextAlign::Right);
  ASSERT_EQ(l.size(), 5u);
  EXPECT_NEAR(left(l), 100.f, 3.f);
  EXPECT_NEAR(right(r), 500.f, 3.f);
  EXPECT_NEAR((left(c) + right(c)) / 2, 300.f, 3.f);
  // Centred vertically: the capital's middle sits near the rectangle's.
  EXPECT_NEAR((l[0].min.y + l[0].max.y) / 2, 70.f, 4.f);
}

TEST_F(FontLayout, BiggerTextIsWiderInProportion) {
  // Widths scale linearly with size; rounding letter advances to whole pixels would break the 0.01
  // tolerance.
  EXPECT_NEAR(font_->measure("Level up", 40.f, false), 2.f * font_->measure("Level up", 20.f, false), 0.01f);
}

TEST_F(FontLayout, BreaksAtNewlinesAndWrapsAtTheWidthBetweenWords) {
  const auto two = lay("first\nsecond", {0, 0, 0, 100});
  EXPECT_EQ(lineTops(two).size(), 2u);
  // 5 letters and 6 letters: the newline yields no quad.
  EXPECT_EQ(two.size(), 11u);
  const std::string sentence = "the quick brown fox jumps over the lazy dog";
  const auto wrapped = lay(sentence, {0, 0, 120, 200});
  EXPECT_GE(lineTops(wrapped).size(), 3u);
  // One unit of slack, as a glyph's quad may reach slightly past its advance.
  EXPECT_LE(right(wrapped), 120.f + 1.f);
  EXPECT_EQ(wrapped.size(), 35u);  // every letter, no spaces
  EXPECT_EQ(lineTops(lay(sentence, {0, 0, 0, 200})).size(), 1u);  // no width: one line
}

TEST_F(FontLayout, LettersKnowTheirIndexAndMissingOnesShowAsQuestionMarks) {
  // The space has index 1 but no quad, so three quads come back with indices 0, 2 and 3. Indices
  // refer to the source text, not to positions in the output.
  const auto q = lay("a b\xE4\xB8\xAD", {0, 0, 0, 0});  // a CJK letter the fonts lack
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(q[0].letter, 0u);
  EXPECT_EQ(q[1].letter, 2u);
  EXPECT_EQ(q[2].letter, 3u);
  const auto question = lay("?", {0, 0, 0, 0});
  ASSERT_EQ(question.size(), 1u);
  // The same atlas corner as a real question mark shows that the missing letter uses that very
  // glyph.
  EXPECT_EQ(q[2].uvMin, question[0].uvMin);
}

TEST_F(FontLayout, NothingForEmptyTextOrNoSize) {
  EXPECT_TRUE(lay("", {0, 0, 100, 20}).empty());
  EXPECT_TRUE(lay("x", {0, 0, 100, 20}, TextAlign::Left, 0.f).empty());
}

// The atlas is baked on several threads: every bake of the same fonts comes out the same, pixel for
// pixel, and a glyph's letters are where the layout says.
TEST_F(FontLayout, EveryBakeOfTheAtlasIsTheSame) {
  for (int i = 0; i < 2; ++i) {
    FontAtlas again;
    std::string error;
    // Asserted rather than expected, since the comparisons below mean nothing without a loaded
    // atlas.
    ASSERT_TRUE(again.load(FontAtlas::kRegularPath, FontAtlas::kBoldPath, error)) << error;
    ASSERT_EQ(again.width(), font_->width());
    ASSERT_EQ(again.height(), font_->height());
    EXPECT_TRUE(again.pixels() == font_->pixels()) << "bake " << i;
    std::vector<GlyphQuad> a, b;
    again.layout("Score: 120 \xE2\x82\xAC", 20.f, true, {0, 0, 400, 40}, TextAlign::Center, a);
    font_->layout("Score: 120 \xE2\x82\xAC", 20.f, true, {0, 0, 400, 40}, TextAlign::Center, b);
    ASSERT_EQ(a.size(), b.size());
    // Compared exactly, without tolerance: glyphs must also be packed at the same places in each
    // bake.
    for (std::size_t k = 0; k < a.size(); ++k) EXPECT_EQ(a[k].uvMin, b[k].uvMin);
  }
}

// The atlas baked on its own thread while a window opens is the one baked in place, pixel for pixel.
TEST_F(FontLayout, TheBakeOnItsOwnThreadGivesTheSameAtlas) {
  FontBake bake;
  // Starts non-empty so that the check below proves a successful take clears it.
  std::string error = "not yet";
  const std::unique_ptr<FontAtlas> baked = bake.take(error);
  ASSERT_NE(baked, nullptr);
  EXPECT_EQ(error, "");
  ASSERT_TRUE(baked->loaded());
  EXPECT_EQ(baked->width(), font_->width());
  EXPECT_EQ(baked->height(), font_->height());
  EXPECT_TRUE(baked->pixels() == font_->pixels());
  std::vector<GlyphQuad> a, b;
  baked->layout("Hornfield ✓", 20.f, true, Vec4(0, 0, 300, 40), TextAlign::Center, a);
  font_->layout("Hornfield ✓", 20.f, true, Vec4(0, 0, 300, 40), TextAlign::Center, b);
  ASSERT_EQ(a.size(), b.size());
  // Right edges depend on advances and centring, so this compares the glyph metrics as well as the
  // pixels.
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].max.x, b[i].max.x) << i;
}

}  // namespace
}  // namespace hf
