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
  static void Write(std::string_view line);
  static void SetEcho(bool echoToStdout);
  static void SetSink(std::function<void(std::string_view)> sink);  // replaces the echo
  static std::vector<std::string> Lines();
  static bool Contains(std::string_view fragment);
  static void Clear();

 private:
  DevLog() = delete;
};

}  // namespace sky
