// The web build's stand-in for floating-point to_chars/from_chars gives the same text and values as
// the real ones (compared where the real ones exist), so a store written in the browser reads the same.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "compat/float_chars.h"

namespace hf {
namespace {

// Checks compat::floatToChars and compat::floatFromChars with fixed texts, with random bit
// patterns and with inputs that end early or fail. ours() gives the text under test and theirs()
// the text to expect; where the library has no floating-point to_chars, theirs() falls back to
// ours(), and the fixed tables and the reading back carry the check. Reading back compares bytes,
// so the text has to bring back the very same value.
template <class T>
std::string ours(T v) {
  // The shortest text of a double takes at most 24 characters, as in -2.2250738585072014e-308, so
  // there is ample room.
  char buf[512];
  const auto r = compat::floatToChars(buf, buf + sizeof buf, v);
  EXPECT_EQ(r.ec, std::errc());
  // The writer adds no terminating zero; r.ptr is where the text ends.
  return std::string(buf, r.ptr);
}

// What the standard library says; where it has no floating-point forms, what the format requires.
template <class T>
std::string theirs(T v) {
#if defined(__cpp_lib_to_chars)
  char buf[512];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
#else
  return ours(v);
#endif
}

// Copies the bit pattern instead of converting the number: the integer 1 becomes the float 1e-45,
// not 1. T is named by the caller and Bits deduced; Bits must be as wide as T, as sizeof v bytes
// are copied from it.
template <class T, class Bits>
T fromBits(Bits b) {
  T v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

// The shorter of fixed and scientific notation wins, and fixed wins a tie: 0.001 and 1e-03 both
// take five characters, so it stays 0.001, while 0.0001 takes six against five for 1e-04.
TEST(FloatCharsTest, ShortestTextOfKnownValues) {
  const struct {
    float value;
    const char* text;
  } floats[] = {
      {0.1f, "0.1"},          {1, "1"},           {-0.0f, "-0"},           {0, "0"},
      {100, "100"},           {0.001f, "0.001"},  {0.0001f, "1e-04"},       {1e-5f, "1e-05"},
      {1e7f, "1e+07"},        {1.5e7f, "1.5e+07"}, {123456789.f, "123456792"}, {16777216.f, "16777216"},
      {1e20f, "1e+20"},       {7.038531e-26f, "7.038531e-26"}, {1e-45f, "1e-45"}, {3e38f, "3e+38"},
      {-2.5f, "-2.5"},        {std::numeric_limits<float>::infinity(), "inf"},
      {-std::numeric_limits<float>::infinity(), "-inf"},
  };
  for (const auto& c : floats) EXPECT_EQ(ours(c.value), c.text) << c.text;
  // 0.30000000000000004 needs all 17 digits, because 0.3 would read back as a different double.
  const struct {
    double value;
    const char* text;
  } doubles[] = {
      {0.1, "0.1"}, {1e23, "1e+23"}, {123456789012345680.0, "123456789012345680"}, {5e-324, "5e-324"},
      {1e21, "1e+21"}, {0.30000000000000004, "0.30000000000000004"}, {-1234.5, "-1234.5"},
  };
  for (const auto& c : doubles) EXPECT_EQ(ours(c.value), c.text) << c.text;
  // The random test skips NaN, so its text is checked here.
  EXPECT_EQ(ours(std::numeric_limits<float>::quiet_NaN()), "nan");
}

TEST(FloatCharsTest, MatchesTheStandardLibraryAndReadsBackExactly) {
  // The seed is fixed and the standard defines this generator's sequence, so a failure comes back
  // on the next run.
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    // Random bits reach every exponent, so tiny, huge and infinite values turn up, and NaN as
    // well.
    const float f = fromBits<float>(static_cast<std::uint32_t>(random()));
    const double d = fromBits<double>(static_cast<std::uint64_t>(random()));
    // Also values of everyday size, where fixed and scientific notation compete.
    const float g = static_cast<float>(std::ldexp(static_cast<double>(random() % 100000), static_cast<int>(random() % 60) - 30));
    for (float v : {f, g}) {
      // Many bit patterns share the text of NaN, so its bits could not be expected back.
      if (std::isnan(v)) continue;
      const std::string text = ours(v);
      ASSERT_EQ(text, theirs(v));
      float back = 0;
      const auto r = compat::floatFromChars(text.data(), text.data() + text.size(), back);
      ASSERT_EQ(r.ptr, text.data() + text.size()) << text;
      // Bytes rather than ==, which takes -0 and 0 for equal.
      ASSERT_EQ(std::memcmp(&back, &v, sizeof v), 0) << text;
    }
    if (std::isnan(d)) continue;
    const std::string text = ours(d);
    ASSERT_EQ(text, theirs(d));
    double back = 0;
    compat::floatFromChars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(std::memcmp(&back, &d, sizeof d), 0) << text;
  }
}

TEST(FloatCharsTest, ReadsThePrefixTheGeneralFormatAllows) {
  const struct {
    const char* text;
    std::size_t used;  // 0: nothing read
    std::errc ec;
    double value;
  } cases[] = {
      {"1.5", 3, std::errc(), 1.5},
      {"-0.25xyz", 5, std::errc(), -0.25},
      {".5", 2, std::errc(), 0.5},
      {"5.", 2, std::errc(), 5},
      {"1e3", 3, std::errc(), 1000},
      {"1e", 1, std::errc(), 1},        // an exponent without digits is not part of the number
      {"1e+", 1, std::errc(), 1},
      {"2E-2", 4, std::errc(), 0.02},
      {"inf", 3, std::errc(), std::numeric_limits<double>::infinity()},
      {"-Infinity", 9, std::errc(), -std::numeric_limits<double>::infinity()},
      {"+1", 0, std::errc::invalid_argument, 0},  // no leading plus
      {" 1", 0, std::errc::invalid_argument, 0},  // no leading space
      {".", 0, std::errc::invalid_argument, 0},
      {"-", 0, std::errc::invalid_argument, 0},
      {"", 0, std::errc::invalid_argument, 0},
      {"1e999", 5, std::errc::result_out_of_range, 0},
      {"1e-999", 6, std::errc::result_out_of_range, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const char* end = c.text + std::strlen(c.text);
    // No row holds 42, so a write made by a failed read shows.
    double v = 42;
    const auto r = compat::floatFromChars(c.text, end, v);
    EXPECT_EQ(r.ec, c.ec);
    if (c.ec == std::errc()) {
      EXPECT_EQ(r.ptr, c.text + c.used);
      EXPECT_EQ(v, c.value);
    } else {
      EXPECT_EQ(v, 42) << "a failed read leaves the value alone";
    }
#if defined(__cpp_lib_to_chars)
    double w = 42;
    const auto s = std::from_chars(c.text, end, w);
    EXPECT_EQ(s.ec, r.ec);
    // An out-of-range number is still consumed whole: 1e999 moves the pointer five characters
    // although no value is stored.
    if (s.ec != std::errc::invalid_argument) {
      EXPECT_EQ(s.ptr, r.ptr);
    }
    EXPECT_EQ(std::memcmp(&w, &v, sizeof v), 0);
#endif
  }
  // NaN equals nothing, itself included, so it cannot be a row of the table. The bracketed part
  // belongs to the number: nan(123) is eight characters and "rest" stays unread.
  double nan = 0;
  const char text[] = "nan(123)rest";
  EXPECT_EQ(compat::floatFromChars(text, text + std::strlen(text), nan).ptr, text + 8);
  EXPECT_TRUE(std::isnan(nan));
  // A buffer too small is refused, as the real one refuses it.
  char small[2];
  // 0.125 needs five characters and the buffer has two.
  EXPECT_EQ(compat::floatToChars(small, small + sizeof small, 0.125f).ec, std::errc::value_too_large);
}

}  // namespace
}  // namespace hf
