#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/ScenarioScript.h"
#include "app/SessionRecorder.h"

namespace sky {

class EngineBackends;
class FramePacer;
class Scene;
class SdlWindow;

// Runs the main scene: in a window or headless, applying a scenario script frame by frame.
// Returns the process exit status (0 fine, 1 start-up or output failure, 2 bad input).
// The run is three steps, so a browser can have each frame return to the page: Begin builds the
// scene, Frame runs one frame, End writes the outputs.
class GameRunner {
 public:
  explicit GameRunner(CommandLine options);
  ~GameRunner();
  GameRunner(const GameRunner&) = delete;
  GameRunner& operator=(const GameRunner&) = delete;

  // The whole run. In a browser (MainLoop::ReturnsBeforeFrames) it returns 0 before the first
  // frame and the runner must outlive the call: the frames and End run later.
  int Run();
  // Nothing (go on with frames) or the exit status of a run that ends before its first frame.
  std::optional<int> Begin();
  // One frame; false when the run is over.
  bool Frame();
  // After the last frame: the screenshot and dump asked for. Returns the exit status.
  int End();

 private:
  // Applies the script's commands for `frame`; false (after a message on stderr) stops the run.
  bool ApplyScript(Scene& scene, int frame, bool& quit);
  bool Tap(Scene& scene, const ScenarioScript::Command& c);
  bool Dump(Scene& scene, const std::string& file);
  static void LogPacing(const FramePacer& pacer);

  struct Session;  // what lives from Begin to End
  CommandLine options;
  ScenarioScript script;
  std::size_t nextCommand = 0;
  std::optional<int> releaseTapAt;  // frame at which a scripted tap lets go
  std::optional<float> scriptDt;    // this frame's length, from a "dt" line
  SessionRecorder recorder;
  SdlWindow* window = nullptr;      // the game's window; none when headless
  std::unique_ptr<Session> session;
};

}  // namespace sky
