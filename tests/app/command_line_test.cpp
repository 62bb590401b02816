// The command line: every flag with a value, and the bad values that must be refused.
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace hf {
namespace {

// The tests hand parseCommandLine a list of arguments without a program name and read the result
// in two parts: the error, and the options it filled in. Where a line should be accepted, the
// error is checked before the options are read. Refusals are matched by a fragment of the message,
// so the wording around it can change. The number tests work at the ends of the ranges for seeds
// and clock offsets.
TEST(CommandLineTest, UnderstandsEveryFlag) {
  // With all these flags in one call, a flag that took too few or too many arguments would upset
  // the ones after it. The -3600 shows that a leading dash does not stop a number from being a
  // value.
  const ParseResult r = parseCommandLine({"--headless", "--scene", "Demo", "--seconds", "2.5", "--data-dir", "/tmp/x",
                                          "--seed", "42", "--autoplay", "--script", "s.jsonl", "--platform", "android",
                                          "--ads", "nofill", "--clock-offset", "-3600", "--screenshot", "a.png",
                                          "--prefs", "--screensize", "800x600", "-v"});
  ASSERT_EQ(r.error, "");
  const CommandLine& o = r.options;
  // seedGiven is separate from the seed, since the number alone cannot tell whether the flag was
  // used.
  EXPECT_TRUE(o.headless && o.autoplay && o.printPrefs && o.verbose && o.seedGiven);
  EXPECT_EQ(o.scene, "Demo");
  EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.script, "s.jsonl");
  EXPECT_EQ(o.platform, "android");
  EXPECT_EQ(o.ads, "nofill");
  EXPECT_EQ(o.clockOffset, -3600);
  EXPECT_EQ(o.screenshot, "a.png");
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
}

TEST(CommandLineTest, RefusesBadFlagsAndValuesWithAReason) {
  // Several values sit one step outside a limit: -9223372036854775809 is one below -2^63,
  // 18446744073709551616 is 2^64 and so one above the largest unsigned 64-bit number, and
  // 3162240001 is 100 x 366 x 86400 seconds plus one. Others look nearly right: "nan" is read as a
  // number by the standard conversions, "12abc" starts with digits, and "-" is a sign with none.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--frobnicate"}, "unknown option \"--frobnicate\""},
      {{"--seconds"}, "--seconds needs a value"},
      {{"--seconds", "soon"}, "--seconds needs a number"},
      {{"--seconds", "-1"}, "--seconds needs a number"},
      {{"--seconds", "nan"}, "--seconds needs a number"},
      {{"--seed", "12abc"}, "--seed needs a whole number"},
      {{"--seed", "-"}, "--seed needs a whole number"},
      {{"--seed", "4.5"}, "--seed needs a whole number"},
      {{"--seed", "-9223372036854775809"}, "--seed needs a whole number"},
      {{"--seed", "18446744073709551616"}, "--seed needs a whole number"},
      {{"--platform", "amiga"}, "--platform is one of"},
      {{"--ads", "always"}, "--ads is one of"},
      {{"--screensize", "100"}, "--screensize needs"},
      {{"--screensize", "10x10"}, "--screensize needs"},
      {{"--screenshot", "shot.jpg"}, "ending in .png"},
      {{"--scene", "--headless"}, "--scene needs a value"},
      {{"--windowed", "--fullscreen"}, "cannot both"},
      {{"--clock-offset", "9223372036854775807"}, "--clock-offset needs a whole number of seconds within 100 years"},
      {{"--clock-offset", "-3162240001"}, "within 100 years"},
      {{"--clock-offset", "1.5"}, "within 100 years"},
  };
  for (const auto& [args, why] : cases) {
    const ParseResult r = parseCommandLine(args);
    // A line that was wrongly accepted fails here too, because its error would not contain the
    // reason.
    EXPECT_NE(r.error.find(why), std::string::npos) << args[0] << ": " << r.error;
  }
}

// Seeds are whole numbers of either sign; a negative one is the unsigned seed with the same bits.
TEST(CommandLineTest, SeedsAreWholeNumbersOfEitherSign) {
  // A negative seed wraps modulo 2^64: -5 becomes 18446744073709551616 - 5 = 18446744073709551611.
  // Two texts can therefore mean one seed, as -1 and 18446744073709551615 do here.
  const std::vector<std::pair<std::string, std::uint64_t>> cases = {
      {"0", 0}, {"-5", 18446744073709551611u}, {"-1", 18446744073709551615u},
      {"18446744073709551615", 18446744073709551615u}, {"-9223372036854775808", 9223372036854775808u}};
  for (const auto& [text, seed] : cases) {
    const ParseResult r = parseCommandLine({"--seed", text});
    ASSERT_EQ(r.error, "") << text;
    EXPECT_EQ(r.options.seed, seed) << text;
  }
}

// The wall clock counts 100 ns ticks in 64 bits; an offset of a hundred years either way is far
// inside that, and nothing beyond it is accepted.
TEST(CommandLineTest, ClockOffsetReachesAHundredYearsEitherWay) {
  // Both ends are built from the constant, so they follow it if the limit changes, and both are
  // themselves accepted.
  for (const std::int64_t offset : {kMaxClockOffset, -kMaxClockOffset}) {
    const ParseResult r = parseCommandLine({"--clock-offset", std::to_string(offset)});
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.options.clockOffset, offset);
  }
  // One second past the upper end is refused; the table of refusals above has a negative offset
  // that is too large.
  EXPECT_NE(parseCommandLine({"--clock-offset", std::to_string(kMaxClockOffset + 1)}).error, "");
}

TEST(CommandLineTest, DumpSceneTakesTheFileToWrite) {
  EXPECT_EQ(parseCommandLine({}).options.dumpScene, "");
  const ParseResult r = parseCommandLine({"--headless", "--dump-scene", "out/scene.json", "--seconds", "1"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.dumpScene, "out/scene.json");
  // The value can be missing in two ways: the arguments end, or another flag follows. In the
  // second case --headless must not be taken as the file name. The size printed on failure, 1 or
  // 2, tells which case it was.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--dump-scene"},
                                               std::vector<std::string>{"--dump-scene", "--headless"}})
    EXPECT_NE(parseCommandLine(args).error.find("--dump-scene needs a value"), std::string::npos) << args.size();
}

}  // namespace
}  // namespace hf
