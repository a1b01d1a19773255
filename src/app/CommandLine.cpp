/*
 * Turns the argument list into option fields and supplies the help text. Parse() walks the list
 * once from left to right; a flag takes one argument, while an option with a value takes the next
 * one too, through a shared helper that moves the index on. Optional fields stay unset when their
 * option is absent, which leaves the default to the reader of the field. Parsing stops at the
 * first error and keeps the fields set so far; a repeated option overwrites its earlier value.
 */
#include "app/CommandLine.h"

#include <charconv>

#include "common/NumberParse.h"

namespace sky {

// The defaults and limits in this text are literals. Changing the 1/60 in FrameLength(), for
// instance, needs the same change here.
std::string CommandLine::Usage() {
  return "usage: skyloom [options]\n"
         "  --headless             no window and no GL: the null backends, at a fixed step\n"
         "  --frames N             stop after N frames\n"
         "  --dt SECONDS           fixed frame length (default 1/60; with a window: real time)\n"
         "  --fps N                frame-rate cap with a window (default: the display's refresh\n"
         "                         rate, 60 when unknown; 0 = uncapped, for benchmarks)\n"
         "  --seed N               seed the random generator (default: unseeded)\n"
         "  --assets PATH_OR_URL   read-only asset folder (a folder, file:// or http:// URL)\n"
         "  --data PATH            persistent data folder\n"
         "  --cache PATH           temporary cache folder\n"
         "  --script FILE          scenario script of timed input\n"
         "  --record FILE          write this session's input and frame lengths as a scenario script\n"
         "  --dump-scene FILE      write the scene tree as JSON after the last frame\n"
         "  --screenshot FILE      write the last frame as PNG (needs a window)\n"
         "  --size WxH             window size in points, or the headless screen in pixels (default 1280x720)\n"
         "  --galaxy NAME_OR_FILE  start in that star system: a shipped or kept system's name, or a file\n"
         "  --scene FILE           build this scene file instead of the shipped scenes/main.json\n"
         "  --platform NAME        android or desktop: take that platform's branches (default: this one);\n"
         "                         as android each share request is printed as one 'share: ' line\n"
         "  --version              print the version and exit\n"
         "  --help                 print this help and exit\n";
}

// Reading starts at args[0], so the list must not include the program name: it would be refused as
// an unknown option. --help and --version only set their flags, so a bad option after them still
// fails.
bool CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the argument after the option and steps i past it, so the loop's own ++i lands on the
    // next option: for "--frames 5 --headless" i goes from 0 to 1, then to 2. A missing or empty
    // argument fails and leaves out untouched.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = "option " + a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      headless = true;
    } else if (a == "--help" || a == "-h") {
      help = true;
    } else if (a == "--version") {
      version = true;
    } else if (a == "--frames") {
      if (!value(v)) return false;
      int n = 0;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      // from_chars succeeds on a leading number and ignores the rest, so p must also have reached
      // the end: "12x" yields 12 but is refused. A number too large for int sets ec.
      if (ec != std::errc() || p != v.data() + v.size() || n < 0) {
        error = "--frames needs a whole number >= 0, not '" + v + "'";
        return false;
      }
      frames = n;
    } else if (a == "--dt") {
      if (!value(v)) return false;
      float f = 0.f;
      // Written as !(f > 0.f) rather than f <= 0.f so that a NaN, which fails every ordered
      // comparison, would be refused too.
      if (!NumberParse::Float(v, f) || !(f > 0.f) || f > 1.f) {
        error = "--dt needs seconds in (0, 1], not '" + v + "'";
        return false;
      }
      dt = f;
    } else if (a == "--fps") {
      if (!value(v)) return false;
      int n = 0;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      if (ec != std::errc() || p != v.data() + v.size() || n < 0 || n > 1000) {
        error = "--fps needs frames per second from 0 (uncapped) to 1000, not '" + v + "'";
        return false;
      }
      // 0 is stored as a value of its own, uncapped, and differs from an unset fps, which means
      // the display's rate.
      fps = n;
    } else if (a == "--seed") {
      if (!value(v)) return false;
      std::uint64_t s = 0;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
      // For an unsigned target from_chars accepts no minus sign, so "-1" is refused rather than
      // wrapped; a number beyond 64 bits fails as well.
      if (ec != std::errc() || p != v.data() + v.size()) {
        error = "--seed needs a whole number, not '" + v + "'";
        return false;
      }
      seed = s;
    } else if (a == "--assets") {
      if (!value(assets)) return false;
    } else if (a == "--data") {
      if (!value(data)) return false;
    } else if (a == "--cache") {
      if (!value(cache)) return false;
    } else if (a == "--script") {
      if (!value(script)) return false;
    } else if (a == "--record") {
      if (!value(record)) return false;
    } else if (a == "--dump-scene") {
      if (!value(dumpScene)) return false;
    } else if (a == "--screenshot") {
      if (!value(screenshot)) return false;
    } else if (a == "--size") {
      if (!value(v)) return false;
      // WxH: both whole numbers from 1 to 16384, so a typo never asks for an absurd window.
      std::size_t x = v.find('x');
      int w = 0, h = 0;
      bool ok = x != std::string::npos;
      // Without an 'x' the position is npos, and the pointer arithmetic below would leave the
      // string.
      if (ok) {
        auto [pw, ew] = std::from_chars(v.data(), v.data() + x, w);
        auto [ph, eh] = std::from_chars(v.data() + x + 1, v.data() + v.size(), h);
        // Each number must fill its side of the first 'x'. "1280x720" gives 1280 and 720; "x720"
        // fails on the empty width, and "1280x720x2" leaves ph short of the end.
        ok = ew == std::errc() && pw == v.data() + x && eh == std::errc() && ph == v.data() + v.size() && w >= 1 &&
             h >= 1 && w <= 16384 && h <= 16384;
      }
      if (!ok) {
        error = "--size needs WIDTHxHEIGHT in pixels (1 to 16384 each), not '" + v + "'";
        return false;
      }
      size = std::make_pair(w, h);
    } else if (a == "--galaxy") {
      if (!value(galaxy)) return false;
    } else if (a == "--scene") {
      if (!value(sceneFile)) return false;
    } else if (a == "--platform") {
      if (!value(v)) return false;
      if (v == "android") {
        platform = RuntimePlatform::Android;
      } else if (v == "desktop") {
#if defined(_WIN32)
        // The desktop player is fixed when the program is built: whatever is neither Windows nor
        // Emscripten counts as Linux here.
        platform = RuntimePlatform::WindowsPlayer;
#elif defined(__EMSCRIPTEN__)
        platform = RuntimePlatform::WebPlayer;
#else
        platform = RuntimePlatform::LinuxPlayer;
#endif
      } else {
        error = "--platform needs android or desktop, not '" + v + "'";
        return false;
      }
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  return true;
}

}  // namespace sky
