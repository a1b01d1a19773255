#pragma once
#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sky::test {

// Starts a program with its arguments as they are (no shell), extra environment variables and
// stdout/stderr into files, on POSIX (posix_spawn) and Windows (CreateProcessW) alike.
class ChildProcess {
 public:
  using Environment = std::vector<std::pair<std::string, std::string>>;

  ChildProcess() = default;
  ~ChildProcess();  // a child still running is killed
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // argv[0] is the program's path. False (with the reason in Error()) when it cannot start.
  bool Start(const std::vector<std::string>& argv, const Environment& env, const std::string& outPath,
             const std::string& errPath);
  // True once the child has ended (its status in ExitStatus()); waits at most `limit`.
  bool Wait(std::chrono::milliseconds limit);
  bool Running();
  // The exit code; -1 when it was ended by a signal (POSIX) or has not ended.
  int ExitStatus() const { return status; }
  // POSIX: sends `sig`. Windows: SIGINT becomes Ctrl+C and anything else Ctrl+Break, sent to the
  // child's own process group. False when it could not be sent.
  bool Signal(int sig);
  void Kill();
  const std::string& Error() const { return error; }

  // Runs to the end: the exit code, or -1 when it could not start or was ended by a signal.
  static int Run(const std::vector<std::string>& argv, const Environment& env, const std::string& outPath,
                 const std::string& errPath);
  // Splits "a 'b c' d" into its words: blanks separate, single quotes group (as a shell would).
  static std::vector<std::string> SplitWords(std::string_view text);
  // "NAME=value NAME2='x y'" into its pairs.
  static Environment SplitEnvironment(std::string_view text);

 private:
  long long pid = 0;      // POSIX pid
  void* handle = nullptr;  // Windows process handle
  bool ended = false;
  int status = -1;
  std::string error;
};

}  // namespace sky::test
