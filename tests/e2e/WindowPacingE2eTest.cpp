// Runs the real game binary in a window and holds it to wall-clock bounds: the frame cap is the
// behaviour under test, so the bound is on how long a fixed number of frames takes. The clock runs
// from the first frame to the last (a scripted dump appears at each), so neither start-up nor the
// end of the process counts.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "support/ChildProcess.h"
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
#ifdef _WIN32
    // wine's GL swap in a virtual display says it waits for the display and then only sometimes
    // does: what is measured there is wine, not the pacer (real Windows drivers wait or say not).
    if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version"))
      GTEST_SKIP() << "wine's swap interval under Xvfb neither waits nor says it does not";
#endif
    GameBinaryFixture::SetUp();
  }

  // Seconds from the first frame to the last of a 300-frame run, as this process sees each
  // frame's dump appear (file times are whole seconds on some systems).
  double TimedRun(const std::string& options, std::string& out) {
    using Clock = std::chrono::steady_clock;
    const fs::path first = dir / "first.json", last = dir / "last.json";
    fs::remove(first);
    fs::remove(last);
    std::ofstream(dir / "script.txt") << "0 dump " << File("first.json") << "\n299 dump " << File("last.json") << "\n";
    std::vector<std::string> argv{binary};
    for (std::string& word : sky::test::ChildProcess::SplitWords("--seed 3 " + options)) argv.push_back(word);
    argv.insert(argv.end(), {"--data", File("data"), "--cache", File("cache"), "--script", File("script.txt")});
    sky::test::ChildProcess game;
    if (!game.Start(argv, {{"SDL_AUDIODRIVER", "dummy"}}, File("out.txt"), File("err.txt"))) {
      ADD_FAILURE() << game.Error();
      return 0.0;
    }
    std::optional<Clock::time_point> start, end;
    for (bool ended = false; !ended;) {
      ended = game.Wait(std::chrono::milliseconds(0));
      const auto now = Clock::now();
      if (!start && fs::exists(first)) start = now;
      if (start && !end && fs::exists(last)) end = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(game.ExitStatus(), 0) << options;
    EXPECT_TRUE(start) << "the first frame wrote no dump";
    EXPECT_TRUE(end) << "the last frame wrote no dump";
    const double seconds = start && end ? std::chrono::duration<double>(*end - *start).count() : 0.0;
    out = Slurp(File("out.txt")) + Slurp(File("err.txt"));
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
