// SIGINT and SIGTERM end the real game binary promptly and by its own hand, in a window or headless.
// (A write into a pipe nobody reads cannot get stuck any more: such a file is refused at once.)
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/GameBinaryFixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Case {
  const char* what;
  int sig;
  bool windowed;
  std::vector<std::string> args;  // "@" stands for the path of a pipe nobody reads
  std::string script;
};

TEST(QuitSignalsTest, EndsWithinASecond) {
  const std::string binary = sky::test::GameBinary();
  const fs::path dir = fs::temp_directory_path() / ("skyloom-signals-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string fifo = (dir / "stuck.fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

  const Case cases[] = {
      {"idle headless run, SIGTERM", SIGTERM, false, {"--headless", "--frames", "100000000"}, ""},
      {"busy headless run, SIGINT", SIGINT, false, {"--headless", "--frames", "100000000"}, "1 key space down\n"},
      {"busy windowed run, SIGTERM", SIGTERM, true, {"--frames", "100000000"}, "1 key space down\n"},
      {"idle windowed run, SIGINT", SIGINT, true, {"--frames", "100000000"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.windowed && !std::getenv("DISPLAY")) {
      ADD_FAILURE() << "no display for the windowed case";
      continue;
    }
    std::vector<std::string> args = {binary, "--data", (dir / "data").string(), "--cache", (dir / "cache").string()};
    for (const std::string& a : c.args) args.push_back(a == "@" ? fifo : a);
    if (!c.script.empty()) {
      std::string script = c.script;
      if (script.find('@') != std::string::npos) script.replace(script.find('@'), 1, fifo);
      FILE* f = std::fopen((dir / "script.txt").c_str(), "w");
      ASSERT_NE(f, nullptr);
      std::fputs(script.c_str(), f);
      std::fclose(f);
      args.push_back("--script");
      args.push_back((dir / "script.txt").string());
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, (dir / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&io, 2, (dir / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, binary.c_str(), &io, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&io);

    // Long enough to be running (or stuck on the pipe); the pipe case never gets past it.
    std::this_thread::sleep_for(c.windowed ? 4s : 2s);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the game ended before the signal";
    const auto sent = std::chrono::steady_clock::now();
    kill(pid, c.sig);
    pid_t done = 0;
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() - sent < 3s)
      std::this_thread::sleep_for(10ms);
    const auto took = std::chrono::steady_clock::now() - sent;
    if (done == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "still running 3 s after the signal";
      continue;
    }
    EXPECT_LE(took, 1100ms);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    std::ifstream err(dir / "err.txt");
    EXPECT_EQ(WEXITSTATUS(status), 128 + c.sig) << std::string(std::istreambuf_iterator<char>(err), {});
  }
  fs::remove_all(dir);
}

}  // namespace
