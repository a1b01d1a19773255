#include "platform/DevLog.h"

#include <cstdio>
#include <deque>

namespace sky {

namespace {
constexpr std::size_t kKeep = 512;
struct State {
  std::deque<std::string> lines;
  bool echo = false;
  std::function<void(std::string_view)> sink;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

void DevLog::Write(std::string_view line) {
  State& s = S();
  s.lines.emplace_back(line);
  if (s.lines.size() > kKeep) s.lines.pop_front();
  if (s.sink) {
    s.sink(line);
  } else if (s.echo) {
    std::printf("dev: %.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(stdout);
  }
}

void DevLog::SetEcho(bool echoToStdout) { S().echo = echoToStdout; }
void DevLog::SetSink(std::function<void(std::string_view)> sink) { S().sink = std::move(sink); }
std::vector<std::string> DevLog::Lines() { return {S().lines.begin(), S().lines.end()}; }
bool DevLog::Contains(std::string_view fragment) {
  for (const auto& l : S().lines)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}
void DevLog::Clear() { S().lines.clear(); }

}  // namespace sky
