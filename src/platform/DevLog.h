#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

// Lines for developers, never shown to the player. Kept in memory (the newest few hundred) and
// optionally echoed to standard output as "dev: <line>".
class DevLog {
 public:
  // Control characters in the line are written escaped ("\n", "\x1b"), so nothing a line
  // carries can start a line of its own or reach the terminal raw.
  static void Write(std::string_view line);
  // An untrusted string (a file name, a JSON value, a link) for a line: in single quotes, with
  // backslashes, quotes, control characters and bytes that are not UTF-8 escaped.
  static std::string Quoted(std::string_view text);
  // Control characters and bytes that are not UTF-8 escaped; with `quotes`, backslashes and
  // single quotes too (the inside of Quoted).
  static std::string Escaped(std::string_view text, bool quotes = false);
  static void SetEcho(bool echoToStdout);
  static void SetSink(std::function<void(std::string_view)> sink);  // replaces the echo
  static std::vector<std::string> Lines();
  static bool Contains(std::string_view fragment);
  static void Clear();

 private:
  DevLog() = delete;
};

}  // namespace sky
