#pragma once
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/ScenarioScript.h"
#include "app/SessionRecorder.h"

namespace sky {

class FramePacer;
class Scene;

// Runs the main scene: in a window or headless, applying a scenario script frame by frame.
// Returns the process exit status (0 fine, 1 start-up or output failure, 2 bad input).
class SdlWindow;

class GameRunner {
 public:
  explicit GameRunner(CommandLine options) : options(std::move(options)) {}
  int Run();

 private:
  // Applies the script's commands for `frame`; false (after a message on stderr) stops the run.
  bool ApplyScript(Scene& scene, int frame, bool& quit);
  bool Tap(Scene& scene, const ScenarioScript::Command& c);
  static void LogPacing(const FramePacer& pacer);

  CommandLine options;
  ScenarioScript script;
  std::size_t nextCommand = 0;
  std::optional<int> releaseTapAt;  // frame at which a scripted tap lets go
  std::optional<float> scriptDt;    // this frame's length, from a "dt" line
  SessionRecorder recorder;
  SdlWindow* window = nullptr;      // the game's window; none when headless
};

}  // namespace sky
