/*
 * Reads a scenario script into a list of commands ordered by frame. Load() fetches the file under
 * a size limit and hands its text to Parse(), which turns each line that is not blank into one
 * Command; Seed() searches the result. A script is taken whole or not at all: the list is emptied
 * first and again at a bad line, and error tells the cause. The runner can then walk the list
 * once, without looking back.
 */
#include "app/ScenarioScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/NumberParse.h"
#include "platform/Files.h"
#include "platform/RegularFile.h"
#include "platform/KeyCode.h"
#include "platform/Utf8Path.h"

namespace sky {

namespace {
// The whole string must be a number, so "3.5" and "7a" are refused. out may have been written even
// then ("7a" leaves 7), so it counts only when the result is true.
bool ToInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
bool ToFloat(const std::string& s, float& out) { return NumberParse::Float(s, out); }
// A bad line as the message shows it: at most kQuoteChars, every byte that would not show (NUL,
// controls, a byte-order mark, anything not ASCII) as \xNN, so the cause is always visible.
std::string Quote(std::string_view line) {
  constexpr std::size_t kQuoteChars = 80;
  std::string out;
  for (std::size_t i = 0; i < line.size() && i < kQuoteChars; ++i) {
    // Unsigned, since a negative char would make c >> 4 a negative index into hex. Byte 0xEF
    // splits into 14 and 15 and is shown as \xEF.
    auto c = static_cast<unsigned char>(line[i]);
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      static const char hex[] = "0123456789ABCDEF";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  out = "'" + out + "'";
  if (line.size() > kQuoteChars)
    out += " (" + std::to_string(line.size()) + " bytes, first " + std::to_string(kQuoteChars) + " shown)";
  return out;
}
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
bool OneOf(const std::string& s, std::initializer_list<std::string_view> options) {
  return std::find(options.begin(), options.end(), s) != options.end();
}
}  // namespace

bool ScenarioScript::Parse(std::string_view text, std::string& error) {
  // Emptied before the size check, so a refused text leaves no commands of an earlier script
  // behind.
  commands.clear();
  if (text.size() > kMaxBytes) {
    error = "the script is larger than " + std::to_string(kMaxBytes / (1024 * 1024)) + " MiB";
    return false;
  }
  // Editors on some systems start a UTF-8 file with a byte-order mark; it is not a command.
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  std::vector<std::string> lines = Files::SplitLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    // A '#' opens a comment anywhere in the line, so a name for tap, dump or screenshot cannot
    // hold one. Only the copy is cut; messages quote the full line.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string word; in >> word;) w.push_back(word);
    if (w.empty()) continue;
    // Counted from i, so skipped blank and comment lines still count and the number matches the
    // text.
    const int lineNo = static_cast<int>(i + 1);
    // Returns false so that a check can report and leave in one statement. It also drops the
    // commands accepted from earlier lines, so half a script is never run.
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNo) + ": " + why + ": " + Quote(lines[i]);
      commands.clear();
      return false;
    };
    Command c;
    c.line = lineNo;
    if (!ToInt(w[0], c.frame) || c.frame < 0) return fail("the frame number must be a whole number >= 0");
    if (w.size() < 2) return fail("a command is missing");
    const std::string& verb = w[1];
    const std::size_t n = w.size();
    if (verb == "key") {
      if (n < 4 || !OneOf(w[n - 1], {"down", "up"})) return fail("expected: <frame> key <key name> down|up");
      // Key names may hold a space ("page up", "left ctrl"): every word up to the last one.
      c.verb = Verb::Key;
      c.name = w[2];
      // For "5 key page up down" n is 5, so k takes only the value 3 and the name becomes "page
      // up"; the last word stays out as the action. Words are joined by single spaces, whatever
      // the line had between them.
      for (std::size_t k = 3; k + 1 < n; ++k) c.name += " " + w[k];
      c.action = w[n - 1];
      // Checked here so that a misspelt key stops the script at load, not in the middle of a run.
      if (KeyCodeFromName(c.name) == KeyCode::None) return fail("unknown key " + Quote(c.name));
    } else if (verb == "button") {
      if (n != 4 || !OneOf(w[2], {"Fire1", "Cancel", "ScreenShot"}) || !OneOf(w[3], {"down", "up"}))
        return fail("expected: <frame> button Fire1|Cancel|ScreenShot down|up");
      c.verb = Verb::Button;
      c.name = w[2];
      c.action = w[3];
    } else if (verb == "mouse") {
      if ((n != 5 && n != 6) || !ToFloat(w[2], c.x) || !ToFloat(w[3], c.y) || !OneOf(w[4], {"down", "up", "move"}) ||
          (n == 6 && !OneOf(w[5], {"left", "right", "middle"})))
        return fail("expected: <frame> mouse <x> <y> down|up|move [left|right|middle]");
      c.verb = Verb::Mouse;
      c.action = w[4];
      if (n == 6) c.mouseButton = w[5];
    } else if (verb == "touch") {
      if (n != 6 || !ToInt(w[2], c.touchId) || !ToFloat(w[3], c.x) || !ToFloat(w[4], c.y) ||
          !OneOf(w[5], {"began", "moved", "stationary", "ended", "canceled"}))
        return fail("expected: <frame> touch <id> <x> <y> began|moved|stationary|ended|canceled");
      c.verb = Verb::Touch;
      c.action = w[5];
    } else if (verb == "wheel") {
      if (n != 3 || !ToFloat(w[2], c.y) || !std::isfinite(c.y))
        return fail("expected: <frame> wheel <notches, away from the player positive>");
      c.verb = Verb::Wheel;
    } else if (verb == "resize") {
      int width = 0, height = 0;
      if (n != 4 || !ToInt(w[2], width) || !ToInt(w[3], height) || width < 1 || height < 1 || width > 16384 ||
          height > 16384)
        return fail("expected: <frame> resize <width> <height> (1 to 16384 each)");
      c.verb = Verb::Resize;
      // The size travels in the float fields shared with the pointer commands. Whole numbers up to
      // 16384 are exact in a float, so the runner's cast back to int loses nothing.
      c.x = static_cast<float>(width);
      c.y = static_cast<float>(height);
    } else if (verb == "tap" || verb == "dump" || verb == "screenshot") {
      if (n < 3) return fail("expected: <frame> " + verb + " <" + (verb == "tap" ? "object name" : "file") + ">");
      c.verb = verb == "tap" ? Verb::Tap : verb == "dump" ? Verb::Dump : Verb::Screenshot;
      // Object names and file names may hold spaces: the rest of the line is the name.
      std::size_t at = line.find(verb) + verb.size();
      // Cut from the line instead of joined from w, so repeated spaces inside a name survive. Only
      // the frame number stands before the verb, so the first match is the verb itself, even if
      // the name contains the same word.
      c.name = line.substr(at);
      c.name.erase(0, c.name.find_first_not_of(" \t"));
      // At least three words were found, so the name has a visible character and neither search
      // comes back empty.
      c.name.erase(c.name.find_last_not_of(" \t") + 1);
    } else if (verb == "dt") {
      // A recorded frame's own length, so a replay steps as the session did.
      // A live frame can take seconds (a stall, a window being dragged); an hour is no frame.
      if (n != 3 || !ToFloat(w[2], c.x) || !(c.x > 0.f) || c.x > 3600.f)
        return fail("expected: <frame> dt <seconds, more than 0 and at most 3600>");
      c.verb = Verb::Dt;
    } else if (verb == "seed") {
      const char* usage = "expected: 0 seed <whole number> (frame 0 only)";
      // The runner seeds the generator before the first frame and passes over this command later,
      // so a seed at another frame would have no effect.
      if (n != 3 || c.frame != 0) return fail(usage);
      auto [p, ec] = std::from_chars(w[2].data(), w[2].data() + w[2].size(), c.seed);
      if (ec != std::errc() || p != w[2].data() + w[2].size()) return fail(usage);
      c.verb = Verb::Seed;
    } else if (verb == "quit") {
      if (n != 2) return fail("expected: <frame> quit");
      c.verb = Verb::Quit;
    } else {
      return fail("unknown command " + Quote(verb));
    }
    commands.push_back(std::move(c));
  }
  // The runner stops at the first command of a later frame, so the list must ascend. The stable
  // sort keeps the written order within a frame: a key's "down" and "up" at frame 5 stay in that
  // order even when a line for frame 2 follows them.
  std::stable_sort(commands.begin(), commands.end(),
                   [](const Command& a, const Command& b) { return a.frame < b.frame; });
  return true;
}

// With several seed lines the first one written counts, since they all belong to frame 0 and keep
// their order.
std::optional<std::uint64_t> ScenarioScript::Seed() const {
  for (const Command& c : commands)
    if (c.verb == Verb::Seed) return c.seed;
  return std::nullopt;
}

bool ScenarioScript::Load(const std::string& path, std::string& error) {
  commands.clear();
  std::string text, why;
  if (!RegularFile::Read(path, kMaxBytes, text, why)) {
    // The cause is recognised by its wording, so these literals must stay in step with the
    // messages of RegularFile::Read.
    if (why == "not a regular file") {
      std::error_code ec;
      // With ec passed, a failed lookup does not throw; it gives false, and the message falls back
      // to the general one.
      error = std::filesystem::is_directory(Utf8Path::ToPath(path), ec) ? "is a folder, not a script" : "is not a regular file";
    } else if (why.starts_with("larger than")) {
      error = "larger than 4 MiB";
    } else {
      error = "cannot read script '" + path + "': " + why;
    }
    return false;
  }
  return Parse(text, error);
}

}  // namespace sky
