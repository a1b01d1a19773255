#pragma once
#include <string_view>

namespace sky {

// Lines for standard output ("log: ", "dev: ", "share: "). A reader that went away (a pipe into
// `head -1`) ends the printing, never the game: the first failed write stops every later one
// and says so once on standard error.
class StdoutLines {
 public:
  // Writes `line` and a line feed and flushes; false once standard output is gone.
  static bool Print(std::string_view line);
  static bool Closed();
  static void ReopenForTests();

 private:
  StdoutLines() = delete;
};

}  // namespace sky
