#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

// Turns the text of one name-list file into names that are safe to keep and show: valid UTF-8
// (bad bytes become U+FFFD), each at most kMaxNameBytes long, at most kMaxNames of them. A file
// that needed any of this gets one developer-log line.
class NameList {
 public:
  static constexpr std::size_t kMaxNameBytes = 256;
  static constexpr std::size_t kMaxNames = 10000;      // per file
  static constexpr std::size_t kMaxDisplayChars = 64;  // of a name inside a body's name

  // Lines end with CR LF, LF or CR. `keepBlank`: a blank line is an empty name (folder reads)
  // or is dropped (downloads).
  static std::vector<std::string> Parse(std::string_view text, bool keepBlank, const std::string& origin);
  // A candidate cut to kMaxDisplayChars characters, for naming a body.
  static std::string ForDisplay(std::string_view name);

 private:
  NameList() = delete;
};

}  // namespace sky
