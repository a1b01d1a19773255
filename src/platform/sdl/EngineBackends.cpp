#include "platform/sdl/EngineBackends.h"

#include "platform/DevLog.h"
#include "platform/Scene.h"
#include "platform/WebRequest.h"
#include "platform/audio/Audio.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/render/GlRenderer.h"
#include "platform/sdl/SdlAudioBackend.h"
#include "platform/sdl/SdlWindow.h"

namespace sky {

EngineBackends::EngineBackends(Scene& s) : EngineBackends(s, Options{}) {}

EngineBackends::EngineBackends(Scene& s, const Options& options) : scene(s) {
  if (!options.headless) OpenWindow(options);
  ui = std::make_unique<UiSystem>(window != nullptr);
  if (window) {
    render.SetBackend(gl.get());
    ScreenCapture::SetBackend(gl.get());
    OpenSound();
  }
  RegisterSystems();
}

void EngineBackends::OpenWindow(const Options& options) {
  SdlWindow::Settings ws;
  ws.width = options.width;
  ws.height = options.height;
  ws.title = options.title;
  ws.visible = options.visible;
  ws.vsync = options.vsync;
  window = SdlWindow::Create(ws);
  if (window) {
    gl = std::make_unique<GlRenderer>();
    if (!gl->Init()) {
      gl.reset();
      window.reset();
    }
  }
  if (!window) DevLog::Write("No window: running without a screen");
}

void EngineBackends::OpenSound() {
  sound = std::make_unique<SdlAudioBackend>();
  if (sound->Open()) {
    Audio::SetBackend(sound.get());
  } else {
    sound.reset();  // Open has said why, once; the null backend plays silently
  }
}

// The scene calls its systems at each fixed point of the frame in the order registered here.
void EngineBackends::RegisterSystems() {
  // Window events and input first, so the frame sees this frame's keys; without a window the
  // input frame is closed at present time instead.
  Register(window ? static_cast<EngineSystem&>(*window) : input);
  // Physics steps on game time, with their contact calls.
  Register(physics);
  // Visibility for every renderer, and with a window the 3-D picture.
  Register(render);
  // Screenshots: results handed back at the start of a frame, pixels read once it is drawn.
  Register(capture);
  // Web requests finished since the last frame report at its start.
  Register(WebRequest::FramePoller());
  // Pointer over the widgets, then the interface drawn over the 3-D picture.
  Register(*ui);
  // The mixer moves its voices on and feeds the sound device.
  Register(audio);
}

void EngineBackends::Register(EngineSystem& system) {
  scene.AddSystem(&system);
  registered.push_back(&system);
}

EngineBackends::~EngineBackends() {
  if (Scene::Alive(&scene)) {
    for (auto it = registered.rbegin(); it != registered.rend(); ++it) scene.RemoveSystem(*it);
  }
  if (sound) {
    Audio::SetBackend(nullptr);
    sound.reset();
  }
  if (window) window->MakeCurrent();
  ui.reset();
  ScreenCapture::Flush();  // screenshots still being written finish and report first
  if (gl) {
    ScreenCapture::SetBackend(nullptr);
    if (window) window->MakeCurrent();
    gl->Shutdown();
  }
  gl.reset();
  window.reset();
}

}  // namespace sky
