#include "platform/DevLog.h"

#include "platform/StdoutLines.h"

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

namespace {
// Length of the well-formed UTF-8 sequence at text[i] (0 when there is none); C1 controls and
// the line and paragraph separators count as none, so they are escaped too.
std::size_t PrintableSequence(std::string_view text, std::size_t i) {
  auto at = [&](std::size_t k) { return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u; };
  auto cont = [&](std::size_t k) { return (at(k) & 0xC0u) == 0x80u; };
  const unsigned c = at(0);
  if (c >= 0xC2 && c <= 0xDF && cont(1)) return c == 0xC2 && at(1) <= 0x9F ? 0 : 2;
  if (c >= 0xE0 && c <= 0xEF && cont(1) && cont(2)) {
    if ((c == 0xE0 && at(1) < 0xA0) || (c == 0xED && at(1) >= 0xA0)) return 0;
    if (c == 0xE2 && at(1) == 0x80 && (at(2) == 0xA8 || at(2) == 0xA9)) return 0;
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4 && cont(1) && cont(2) && cont(3)) {
    if ((c == 0xF0 && at(1) < 0x90) || (c == 0xF4 && at(1) >= 0x90)) return 0;
    return 4;
  }
  return 0;
}
}  // namespace

std::string DevLog::Escaped(std::string_view text, bool quotes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      if (quotes && (c == '\\' || c == '\'')) out += '\\';
      out += static_cast<char>(c);
      continue;
    }
    if (c >= 0x80) {
      if (std::size_t n = PrintableSequence(text, i)) {
        out.append(text.substr(i, n));
        i += n - 1;
        continue;
      }
    }
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
  }
  return out;
}

std::string DevLog::Quoted(std::string_view text) { return "'" + Escaped(text, true) + "'"; }

void DevLog::Write(std::string_view raw) {
  State& s = S();
  const std::string line = Escaped(raw);
  s.lines.push_back(line);
  if (s.lines.size() > kKeep) s.lines.pop_front();
  if (s.sink) {
    s.sink(line);
  } else if (s.echo) {
    StdoutLines::Print("dev: " + line);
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
