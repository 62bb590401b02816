/*
 * Turns the program's arguments into a CommandLine, or into one message saying what is wrong with
 * them. parseCommandLine walks the arguments once from left to right, lets the small number
 * parsers judge numeric values, and returns at the first bad one. On an error the options may be
 * half filled, so a caller must look at the error before using them, as AppRun::start does. The
 * help text is kept by hand apart from the parser, so a new option has to be added in both places.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>

namespace hf {

const char* usageText() {
  return R"(usage: hornfield [options]
  --headless                   no window, no audio device; fixed 1/30 s frames, as fast as the CPU allows
  --scene NAME                 first scene (default "Loader")
  --seconds S                  quit after S seconds of real (unscaled) game time
  --data-dir DIR               where the preference store and the log are kept
  --seed N                     seed of every random draw (a whole number; negative ones too)
  --autoplay                   a built-in player: presses the buttons on show by name, walks the
                               menus into the level, hunts and bites, and plays on after every game over
  --script FILE                timed actions, one JSON object a line, "t" in seconds since the run began:
                               {"t":2.5,"click":"StartButton"} {"t":3,"press":"Bite"} {"t":3.2,"release":"Bite"}
                               {"t":4,"axis":"Vertical","value":1} {"t":5,"key":"P"}
  --record FILE                write the run's input (keys, pad, clicks by name, with their times) as a
                               script; --script FILE with the same options plays the run again
  --platform desktop|macos|android|ios
  --ads fill|nofill|fail|skip  how the simulated ad network answers
  --clock-offset SECONDS       move the wall clock (time-gate testing)
  --screenshot FILE.png        write the last frame as PNG when the run ends (window or off-screen)
  --dump-scene FILE            write the scene's objects and their fields as JSON when the run ends
  --until-scene NAME           end the run once the first frame of scene NAME is drawn; the log then
                               has the wall clock at each scene's arrival and first drawn frame
  --prefs                      print the preference store as JSON and exit
  --windowed, --fullscreen, --screensize WxH
  -v, --verbose                debug log to standard error as well as to the log file
  --help, --version
)";
}

namespace {

// Succeeds only if the whole string is the number: "12x", "+5", " 5" and an empty string fail, as
// does a value too large for T. After "12x" out already holds 12, so it must not be used when this
// returns false.
template <class T>
bool parseNumber(const std::string& s, T& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

// A seed is any whole number of 64 bits, signed or not: a negative one stands for the unsigned seed
// with the same bits (-1 is 18446744073709551615).
bool parseSeed(const std::string& s, std::uint64_t& out) {
  // from_chars takes no minus sign for an unsigned type, so negative seeds go through a signed
  // number and wrap: -2 becomes 18446744073709551614.
  if (s.empty() || s[0] != '-') return parseNumber(s, out);
  std::int64_t negative = 0;
  if (!parseNumber(s, negative)) return false;
  out = static_cast<std::uint64_t>(negative);
  return true;
}

// stod throws on text that is no number or is out of range, hence the catch. It stops quietly at
// trailing text and accepts "inf" and "nan", so "5s" is caught by the length test and the others
// by isfinite. Zero is allowed.
bool parseSeconds(const std::string& s, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && std::isfinite(out) && out >= 0;
  } catch (...) {
    return false;
  }
}

}  // namespace

ParseResult parseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  CommandLine& o = r.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves i past it, so the loop does not read it as an option. One
    // that starts with "--" counts as a forgotten value: "--scene --headless" is an error. A
    // single dash passes, which "--seed -5" needs.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        r.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    // Asking for help does not end the parse, so "--help" followed by an unknown option still
    // yields the error.
    if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "--headless") o.headless = true;
    else if (a == "--autoplay") o.autoplay = true;
    else if (a == "--prefs") o.printPrefs = true;
    else if (a == "--windowed") o.windowed = true;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "-v" || a == "--verbose") o.verbose = true;
    else if (a == "--scene") {
      if (!value(o.scene)) return r;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return r;
    } else if (a == "--script") {
      if (!value(o.script)) return r;
    } else if (a == "--record") {
      if (!value(o.record)) return r;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return r;
      // The size test comes first because size() - 4 would wrap for a shorter name; it also
      // refuses a bare ".png".
      if (o.screenshot.size() < 5 || o.screenshot.substr(o.screenshot.size() - 4) != ".png") {
        r.error = "--screenshot needs a file name ending in .png";
        return r;
      }
    } else if (a == "--until-scene") {
      if (!value(o.untilScene)) return r;
    } else if (a == "--dump-scene") {
      if (!value(o.dumpScene)) return r;
    } else if (a == "--seconds") {
      if (!value(v)) return r;
      double s = 0;
      if (!parseSeconds(v, s)) {
        r.error = "--seconds needs a number of seconds, not \"" + v + "\"";
        return r;
      }
      // Only a value that parsed is stored, since setting this at all is what gives the run a
      // limit; 0 is a limit too.
      o.seconds = s;
    } else if (a == "--seed") {
      if (!value(v)) return r;
      if (!parseSeed(v, o.seed)) {
        r.error = "--seed needs a whole number, not \"" + v + "\"";
        return r;
      }
      o.seedGiven = true;
    } else if (a == "--clock-offset") {
      if (!value(v)) return r;
      // The range is checked only after a successful parse; both ends are allowed.
      if (!parseNumber(v, o.clockOffset) || o.clockOffset < -kMaxClockOffset || o.clockOffset > kMaxClockOffset) {
        r.error = "--clock-offset needs a whole number of seconds within 100 years (" +
                  std::to_string(kMaxClockOffset) + "), not \"" + v + "\"";
        return r;
      }
    } else if (a == "--platform") {
      if (!value(o.platform)) return r;
      if (o.platform != "desktop" && o.platform != "macos" && o.platform != "android" && o.platform != "ios") {
        r.error = "--platform is one of desktop, macos, android, ios, not \"" + o.platform + "\"";
        return r;
      }
    } else if (a == "--ads") {
      if (!value(o.ads)) return r;
      if (o.ads != "fill" && o.ads != "nofill" && o.ads != "fail" && o.ads != "skip") {
        r.error = "--ads is one of fill, nofill, fail, skip, not \"" + o.ads + "\"";
        return r;
      }
    } else if (a == "--screensize") {
      if (!value(v)) return r;
      const auto x = v.find('x');
      int w = 0, h = 0;
      // Splits at the first x: "1280x720" gives 1280 and 720, while "1x2x3" fails because "2x3" is
      // no number. The npos test must come first, as npos + 1 would wrap to 0.
      if (x == std::string::npos || !parseNumber(v.substr(0, x), w) || !parseNumber(v.substr(x + 1), h) ||
          w < 160 || h < 120 || w > 16384 || h > 16384) {
        r.error = "--screensize needs WIDTHxHEIGHT (at least 160x120), not \"" + v + "\"";
        return r;
      }
      o.width = w;
      o.height = h;
      o.sizeGiven = true;
    } else {
      // Bare words end here too, as the program takes no positional arguments.
      r.error = "unknown option \"" + a + "\"";
      return r;
    }
  }
  // Tested after the loop because the two flags can come in either order.
  if (o.windowed && o.fullscreen) r.error = "--windowed and --fullscreen cannot both be given";
  return r;
}

}  // namespace hf
