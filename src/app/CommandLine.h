#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Application.h"

namespace sky {

// The options of the skyloom executable.
struct CommandLine {
  bool headless = false;
  std::optional<int> frames;  // stop after this many frames
  std::optional<float> dt;    // fixed frame length in seconds
  std::optional<int> fps;     // frame-rate cap of a window; 0 uncapped; default the display's rate
  std::optional<std::uint64_t> seed;
  std::string assets, data, cache;  // folder overrides (assets may be a URL)
  std::string script, dumpScene, screenshot;
  std::string record;  // write the live session here as a scenario script
  std::string galaxy;  // start in this system (name or file) instead of on the start screen
  std::string sceneFile;  // the scene to build instead of the shipped scenes/main.json
  bool help = false, version = false;
  // Which platform branches the game takes; unset: the one it runs on.
  std::optional<RuntimePlatform> platform;
  // Window size in points, or the screen's size in pixels when headless.
  std::optional<std::pair<int, int>> size;

  // False with `error` set when an option is unknown or its value is missing or malformed.
  bool Parse(const std::vector<std::string>& args, std::string& error);
  float FrameLength() const { return dt.value_or(1.f / 60.f); }
  static std::string Usage();
};

}  // namespace sky
