#include "platform/sdl/EngineBackends.h"

#include "platform/DevLog.h"
#include "platform/Scene.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/render/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"

namespace sky {

EngineBackends::EngineBackends(Scene& s) : EngineBackends(s, Options{}) {}

EngineBackends::EngineBackends(Scene& s, const Options& options) : scene(s) {
  if (!options.headless) {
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
  if (window) {
    scene.AddSystem(window.get());
    render.SetBackend(gl.get());
    ScreenCapture::SetBackend(gl.get());
  } else {
    scene.AddSystem(&input);
  }
  scene.AddSystem(&physics);
  scene.AddSystem(&render);
  scene.AddSystem(&capture);
}

EngineBackends::~EngineBackends() {
  if (Scene::Alive(&scene)) {
    scene.RemoveSystem(&capture);
    scene.RemoveSystem(&render);
    scene.RemoveSystem(&physics);
    scene.RemoveSystem(&input);
    if (window) scene.RemoveSystem(window.get());
  }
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
