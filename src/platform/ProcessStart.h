#pragma once
#include <string>
#include <vector>

namespace sky {

// What the process is started with, made the same on every system: the arguments after the
// program's name in UTF-8, and on Windows (a GUI program there) the console of whoever started
// it, so usage, log: and dev: lines reach it.
class ProcessStart {
 public:
  static std::vector<std::string> Arguments(int argc, char** argv);

 private:
  ProcessStart() = delete;
};

}  // namespace sky
