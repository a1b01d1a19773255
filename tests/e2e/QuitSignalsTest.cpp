// SIGINT and SIGTERM (Ctrl+Break on Windows) end the real game binary by its own hand, in a
// window or headless. (A write into a pipe nobody reads cannot get stuck any more: such a file is
// refused at once.)
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/GameBinaryFixture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using sky::test::ChildProcess;

struct Case {
  const char* what;
  int sig;
  bool windowed;
  std::vector<std::string> args;
  std::string script;
};

class QuitSignalsTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = sky::test::UniqueTempDir("skyloom-signals"); }
  void TearDown() override { fs::remove_all(dir); }

  void Check(const Case& c) {
    SCOPED_TRACE(c.what);
    if (c.windowed && !std::getenv("DISPLAY")) {
      ADD_FAILURE() << "no display for the windowed case";
      return;
    }
    std::vector<std::string> args = {sky::test::GameBinary(), "--data", (dir / "data").string(), "--cache",
                                      (dir / "cache").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    if (!c.script.empty()) {
      std::ofstream(dir / "script.txt") << c.script;
      args.push_back("--script");
      args.push_back((dir / "script.txt").string());
    }
    ChildProcess game;
    ASSERT_TRUE(game.Start(args, {}, (dir / "out.txt").string(), (dir / "err.txt").string())) << game.Error();
    // Long enough to be running.
    std::this_thread::sleep_for(c.windowed ? 4s : 2s);
    ASSERT_TRUE(game.Running()) << "the game ended before the signal";
#ifdef _WIN32
    // The console's Ctrl+Break needs a console both share; wine without a terminal has none.
    if (!game.Signal(c.sig)) GTEST_SKIP() << "no console control event could be sent here: " << game.Error();
#else
    ASSERT_TRUE(game.Signal(c.sig)) << "the signal could not be sent";
#endif
    // A hang guard, not a stopwatch: the quit path is a flag read once a frame, so a loaded
    // machine only makes it later, and a game that ignores the signal never ends at all.
    if (!game.Wait(20s)) {
      game.Kill();
      ADD_FAILURE() << "still running 20 s after the signal";
      return;
    }
    std::ifstream err(dir / "err.txt");
    EXPECT_EQ(game.ExitStatus(), 128 + c.sig)
        << "-1: ended by a signal, not by its own hand\n" << std::string(std::istreambuf_iterator<char>(err), {});
  }

  fs::path dir;
};

TEST_F(QuitSignalsTest, EndsTheGameByItsOwnHand) {
  // Windows sends Ctrl+Break to a process group of its own (Ctrl+C cannot reach one): SIGTERM's twin.
#ifdef _WIN32
  const int interrupt = SIGTERM;
#else
  const int interrupt = SIGINT;
#endif
  const Case cases[] = {
      {"idle headless run, SIGTERM", SIGTERM, false, {"--headless", "--frames", "100000000"}, ""},
      {"busy headless run, SIGINT", interrupt, false, {"--headless", "--frames", "100000000"}, "1 key space down\n"},
      {"busy windowed run, SIGTERM", SIGTERM, true, {"--frames", "100000000"}, "1 key space down\n"},
      {"idle windowed run, SIGINT", interrupt, true, {"--frames", "100000000"}, ""},
  };
  for (const Case& c : cases) Check(c);
}

}  // namespace
