// Runs the real game binary in a window and holds it to wall-clock bounds: the frame cap is the
// behaviour under test, so the bound is on how long a fixed number of frames takes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class WindowPacingE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    const char* bin = std::getenv("SKYLOOM_BIN");
    binary = bin ? bin : SKYLOOM_BIN_PATH;
    // One folder per process: other checkouts may run the same suite at the same time.
    dir = fs::temp_directory_path() / ("skyloom-e2e-pacing-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    if (!dir.empty()) fs::remove_all(dir);
  }

  // Seconds the whole run took, start-up included; `out` gets its standard output.
  double TimedRun(const std::string& options, std::string& out) {
    const fs::path outFile = dir / "out.txt";
    std::string cmd = "SDL_AUDIODRIVER=dummy '" + binary + "' --seed 3 " + options + " --data '" + (dir / "data").string() +
                      "' --cache '" + (dir / "cache").string() + "' > '" + outFile.string() + "' 2>&1";
    auto start = std::chrono::steady_clock::now();
    int raw = std::system(cmd.c_str());
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
    std::ifstream in(outFile);
    std::stringstream s;
    s << in.rdbuf();
    out = s.str();
    return seconds;
  }

  std::string binary;
  fs::path dir;
};

TEST_F(WindowPacingE2e, FramesComeAtTheCapNotAsFastAsTheMachineAllows) {
  struct Case {
    const char* options;
    double minSeconds, maxSeconds;  // 300 frames at the cap, plus start-up
  };
  const Case cases[] = {
      {"--frames 300", 4.5, 6.0},  // the display's rate: 60 when it does not say (Xvfb)
      {"--frames 300 --fps 30", 9.5, 11.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    std::string out;
    double seconds = TimedRun(c.options, out);
    ASSERT_NE(out.find("dev: Frame pacing:"), std::string::npos) << "no window was made:\n" << out;
    EXPECT_GE(seconds, c.minSeconds) << out;
    EXPECT_LE(seconds, c.maxSeconds) << out;
  }
}

}  // namespace
