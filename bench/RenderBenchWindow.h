#pragma once
#include <cstdlib>
#include <memory>

#include "platform/Screen.h"
#include "platform/render/GlRenderer.h"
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

}  // namespace sky::bench
