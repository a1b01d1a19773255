#pragma once
#include <cstdlib>
#include <memory>

#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/Primitives.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextureLibrary.h"
#include "platform/sdl/SdlWindow.h"

namespace sky::bench {

// One window and renderer for the benchmark process; null without a display (benchmarks that
// need it then report an error and skip). Run under xvfb-run for llvmpipe figures.
struct RenderBenchWindow {
  static RenderBenchWindow* Get(int width, int height) {
    static RenderBenchWindow* shared = []() -> RenderBenchWindow* {
      if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return nullptr;
      SdlWindow::Settings s;
      s.width = 1920;
      s.height = 1080;
      s.title = "render benchmark";
      s.resizable = false;
      s.vsync = false;
      auto w = std::make_unique<RenderBenchWindow>();
      w->window = SdlWindow::Create(s);
      if (!w->window) return nullptr;
      w->gl = std::make_unique<GlRenderer>();
      if (!w->gl->Init()) return nullptr;
      return w.release();  // kept to the end: closing unloads the GL driver
    }();
    if (shared) {
      shared->window->MakeCurrent();
      shared->window->SetSize(width, height);
      Screen::SetSize(shared->window->DrawableWidth(), shared->window->DrawableHeight());
    }
    return shared;
  }
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<GlRenderer> gl;
};

// The capture benchmarks' game frame: a camera and a light before four textured planets in a row.
inline void BuildPlanetRow(Scene& scene) {
  Object* cam = scene.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>()->farClipPlane = 200000.f;
  cam->SetPosition({0, 0, -30});
  scene.CreateObject("sun")->AddComponent<Light>();
  const char* textures[] = {"Rocky Planet", "Gas Planet", "Icy Moon", "Star"};
  for (int i = 0; i < 4; ++i) {
    Object* o = Primitives::CreateSphere(scene, "p");
    o->SetPosition({-12.f + 8.f * i, 0, 0});
    o->SetLocalScale(Vec3(6.f));
    o->GetComponent<Renderer>()->material.texture = TextureLibrary::Get(textures[i]);
  }
}

}  // namespace sky::bench
