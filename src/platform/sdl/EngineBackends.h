#pragma once
#include <memory>
#include <string>

#include "platform/InputSystem.h"
#include "platform/capture/CaptureSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/RenderSystem.h"

namespace sky {

class GlRenderer;
class Scene;
class SdlWindow;

// The platform's systems for one scene, registered in frame order: window and input, physics,
// rendering (the visibility pass, plus OpenGL drawing with a window), screen capture. Systems
// registered after these (the overlay) draw into the same frame.
// Headless needs no display and draws nothing; a window that cannot be made falls back to
// headless with a log line.
class EngineBackends {
 public:
  struct Options {
    bool headless = true;
    int width = 1280;  // window points
    int height = 720;
    std::string title = "Skyloom";
    bool visible = true;
    bool vsync = true;
  };

  explicit EngineBackends(Scene& scene);  // headless
  EngineBackends(Scene& scene, const Options& options);
  ~EngineBackends();
  EngineBackends(const EngineBackends&) = delete;
  EngineBackends& operator=(const EngineBackends&) = delete;

  bool Windowed() const { return window != nullptr; }
  SdlWindow* Window() const { return window.get(); }
  GlRenderer* Gl() const { return gl.get(); }
  PhysicsSystem& Physics() { return physics; }

 private:
  Scene& scene;
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<GlRenderer> gl;
  InputSystem input;
  PhysicsSystem physics;
  RenderSystem render;
  CaptureSystem capture;
};

}  // namespace sky
