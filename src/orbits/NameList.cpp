/*
 * Repairs the whole text of a name list as UTF-8, then splits it into names in one pass, tallying
 * what was replaced, cut or dropped for a single log line at the end.
 */
#include "orbits/NameList.h"

#include "platform/DevLog.h"
#include "platform/Utf8.h"

namespace sky {

namespace {
std::string Count(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}
}  // namespace

std::vector<std::string> NameList::Parse(std::string_view input, bool keepBlank, const std::string& origin) {
  std::string text(input);
  const std::size_t replaced = Utf8::MakeValid(text);
  std::vector<std::string> names;
  std::size_t cut = 0;
  bool full = false;
  std::size_t start = 0;
  const std::size_t n = text.size();
  while (start < n) {
    std::size_t end = start;
    while (end < n && text[end] != '\n' && text[end] != '\r') ++end;
    std::size_t next = end;
    // CR LF counts as one ending, so "a\r\nb" gives two names with no blank between them; a line
    // break at the very end adds no empty name.
    if (next < n) next += (text[next] == '\r' && next + 1 < n && text[next + 1] == '\n') ? 2 : 1;
    if (end > start || keepBlank) {
      // Tested only when one more name is due, so a list of exactly kMaxNames is not reported as
      // full.
      if (names.size() == kMaxNames) {
        full = true;
        break;
      }
      std::string name = text.substr(start, end - start);
      if (Utf8::CutToBytes(name, kMaxNameBytes)) ++cut;
      names.push_back(std::move(name));
    }
    start = next;
  }
  if (replaced || cut || full) {
    std::string line = "Name list '" + origin + "':";
    if (replaced) line += " " + Count(replaced, "byte", "bytes") + " not UTF-8, replaced by U+FFFD;";
    if (cut) line += " " + Count(cut, "name", "names") + " cut to " + std::to_string(kMaxNameBytes) + " bytes;";
    if (full) line += " only the first " + std::to_string(kMaxNames) + " names kept;";
    // At least one clause was added, so this drops its semicolon and not the colon.
    line.pop_back();
    DevLog::Write(line);
  }
  return names;
}

std::string NameList::ForDisplay(std::string_view name) {
  std::string out(name);
  Utf8::MakeValid(out);
  Utf8::CutToChars(out, kMaxDisplayChars);
  return out;
}

}  // namespace sky
