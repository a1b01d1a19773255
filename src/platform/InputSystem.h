#pragma once
#include "platform/EngineSystem.h"
#include "platform/Input.h"

namespace sky {

// Closes the input frame when no window does (headless runs, tests): edges last one frame and
// touches move on through their phases.
class InputSystem : public EngineSystem {
 public:
  void OnPresent(Scene&) override { Input::State().EndFrameOnce(); }
};

}  // namespace sky
