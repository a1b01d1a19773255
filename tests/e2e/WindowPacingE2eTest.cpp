// Runs the real game binary in a window and holds it to wall-clock bounds: the frame cap is the
// behaviour under test, so the bound is on how long a fixed number of frames takes. The clock
// starts at the first frame (a scripted dump writes a file then), so start-up does not count.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/GameBinaryFixture.h"

namespace {

namespace fs = std::filesystem;

class WindowPacingE2e : public sky::test::GameBinaryFixture {
 protected:
  WindowPacingE2e() : GameBinaryFixture("skyloom-e2e") {}

  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
#if defined(__SANITIZE_ADDRESS__)
    // An instrumented binary drawing with software GL measures the sanitizer, not the pacer; the
    // plain build runs this, and the pacing rule has its own tests on a fake clock.
    GTEST_SKIP() << "wall-clock pacing is checked in the plain build";
#endif
    GameBinaryFixture::SetUp();
  }

  // Seconds from the first frame to the end of the run; `out` gets what it printed.
  double TimedRun(const std::string& options, std::string& out) {
    const fs::path first = dir / "first.json";
    fs::remove(first);
    const sky::test::GameRun r = Play("0 dump " + first.string() + "\n", "--seed 3 " + options,
                                      "SDL_AUDIODRIVER=dummy");
    const auto end = fs::file_time_type::clock::now();
    EXPECT_EQ(r.status, 0) << options;
    std::error_code ec;
    const auto start = fs::last_write_time(first, ec);
    EXPECT_FALSE(ec) << "the first frame wrote no dump";
    const double seconds = ec ? 0.0 : std::chrono::duration<double>(end - start).count();
    out = r.out + r.err;
    return seconds;
  }
};

TEST_F(WindowPacingE2e, FramesComeAtTheCapNotAsFastAsTheMachineAllows) {
  struct Case {
    const char* options;
    double minSeconds, maxSeconds;  // 300 frames at the cap
  };
  const Case cases[] = {
      {"--frames 300", 4.5, 6.0},  // the display's rate: 60 when it does not say (Xvfb)
      {"--frames 300 --fps 30", 9.5, 11.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    // Running early is the fault and no load can cause it. Running late can also be a machine
    // shared with other builds (software GL draws on the CPU), so a late run is tried again.
    std::string tries;
    bool inBounds = false;
    for (int attempt = 0; attempt < 3 && !inBounds; ++attempt) {
      std::string out;
      double seconds = TimedRun(c.options, out);
      ASSERT_NE(out.find("dev: Frame pacing:"), std::string::npos) << "no window was made:\n" << out;
      ASSERT_GE(seconds, c.minSeconds) << out;
      inBounds = seconds <= c.maxSeconds;
      tries += std::to_string(seconds) + " s: " + out.substr(out.find("dev: Frame pacing:")) + "\n";
    }
    EXPECT_TRUE(inBounds) << "every run took longer than " << c.maxSeconds << " s:\n" << tries;
  }
}

}  // namespace
