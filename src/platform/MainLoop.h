#pragma once
#include <functional>

namespace sky {

// Drives the frames of a run. On a desktop the loop is the program's own; a browser page must
// get the thread back after every frame, so there the page calls each frame (at the display's
// pace, which is why no frame pacer runs there) and Run returns before the first one.
class MainLoop {
 public:
  // True where Run returns before the frames: whatever they use must outlive the call.
  static bool ReturnsBeforeFrames();
  // Calls `frame` until it returns false, then `end` once.
  static void Run(std::function<bool()> frame, std::function<void()> end);

 private:
  MainLoop() = delete;
};

}  // namespace sky
