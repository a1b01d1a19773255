#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

// Timed input for tests and the headless runner: one command a line, "<frame> <verb> ...",
// '#' starts a comment.
class ScenarioScript {
 public:
  enum class Verb { Key, Button, Mouse, Touch, Tap, Dump, Screenshot, Quit, Wheel, Resize, Dt, Seed };
  struct Command {
    int frame = 0;
    Verb verb = Verb::Quit;
    std::string name;    // key name, button name, object name or file
    std::string action;  // down, up, move, began, moved, stationary, ended, canceled
    std::string mouseButton = "left";
    int touchId = 0;
    float x = 0.f, y = 0.f;  // pixels; for the wheel, y is the notches turned; for a resize, the size;
                             // for dt, x is the frame's length in seconds
    std::uint64_t seed = 0;  // seed: the random generator's seed
    int line = 0;
  };

  // Larger scripts are refused whole.
  static constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;

  // False with `error` set to "line N: ..." on the first malformed line; every line, key names
  // included, is checked here, so a bad one stops a run before its first frame.
  bool Parse(std::string_view text, std::string& error);
  bool Load(const std::string& path, std::string& error);
  const std::vector<Command>& Commands() const { return commands; }
  // The seed of a "0 seed N" line (a recording's first), if there is one.
  std::optional<std::uint64_t> Seed() const;

 private:
  std::vector<Command> commands;
};

}  // namespace sky
