#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/InputSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/capture/CaptureSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiSystem.h"

namespace sky {

class EngineSystem;
class GlRenderer;
class Scene;
class SdlAudioBackend;
class SdlWindow;

// The one place that picks the backends of a scene and registers every engine system, in frame
// order (RegisterSystems). Headless needs no display, draws nothing and plays silently; a window
// or a sound device that cannot be opened falls back to that with a log line.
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
  void OpenWindow(const Options& options);
  void OpenSound();
  void RegisterSystems();
  void Register(EngineSystem& system);

  Scene& scene;
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<GlRenderer> gl;
  std::unique_ptr<SdlAudioBackend> sound;
  InputSystem input;
  PhysicsSystem physics;
  RenderSystem render;
  CaptureSystem capture;
  std::unique_ptr<UiSystem> ui;  // released before the GL context, while it is current
  AudioSystem audio;
  std::vector<EngineSystem*> registered;  // in frame order
};

}  // namespace sky
