#pragma once
#include <memory>
#include <string>

#include "platform/InputSystem.h"
#include "platform/capture/CaptureSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/RenderSystem.h"

namespace sky {

class Scene;

// The platform's systems for one scene, registered in frame order: window and input, physics,
// rendering (the visibility pass, plus OpenGL drawing with a window), screen capture.
// Headless needs no display and draws nothing; windowed falls back to headless (with a log line)
// when no window can be made.
class EngineBackends {
 public:
  struct Options {
    bool headless = true;
    int width = 1280;
    int height = 720;
    std::string title = "Skyloom";
    bool visible = true;  // false: a hidden window (tests)
  };

  explicit EngineBackends(Scene& scene);  // headless
  EngineBackends(Scene& scene, const Options& options);
  ~EngineBackends();
  EngineBackends(const EngineBackends&) = delete;
  EngineBackends& operator=(const EngineBackends&) = delete;

  bool Windowed() const { return false; }
  PhysicsSystem& Physics() { return physics; }

 private:
  Scene& scene;
  InputSystem input;
  PhysicsSystem physics;
  RenderSystem render;
  CaptureSystem capture;
};

}  // namespace sky
