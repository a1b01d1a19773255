#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/Scene.h"
#include "platform/capture/PngCodec.h"
#include "platform/capture/RgbImage.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/render/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"

namespace sky::test {

// One window with an OpenGL 3.3 core context and one renderer for the whole test process:
// starting and stopping SDL video for every test is slow and some drivers dislike it.
// Null when there is no display (GL tests then skip); CI runs them under xvfb-run.
// The window is never closed: closing unloads the GL driver, and the leak checker can then no
// longer tell the driver's own allocations from ours.
struct RenderTestWindow {
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

  static RenderTestWindow* Get() {
    static RenderTestWindow* shared = []() -> RenderTestWindow* {
      if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return nullptr;
      SdlWindow::Settings settings;
      settings.width = kWidth;
      settings.height = kHeight;
      settings.title = "render test";
      settings.resizable = false;
      settings.vsync = false;
      auto w = std::make_unique<RenderTestWindow>();
      w->window = SdlWindow::Create(settings);
      if (!w->window) return nullptr;
      w->gl = std::make_unique<GlRenderer>();
      if (!w->gl->Init()) return nullptr;
      return w.release();
    }();
    if (shared) {
      shared->window->MakeCurrent();
      shared->window->SetSize(kWidth, kHeight);
    }
    return shared;
  }

  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<GlRenderer> gl;
};

// Runs one frame of `scene`, captures it to `path` and reads the PNG back.
inline RgbImage ShootFrame(Scene& scene, const std::string& path) {
  bool ok = false;
  ScreenCapture::CaptureScreenshot(path, [&](bool r, const std::string&) { ok = r; });
  scene.RunFrame(1.f / 60.f);
  ScreenCapture::Flush();
  EXPECT_TRUE(ok) << path;
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  RgbImage img;
  EXPECT_TRUE(PngCodec::Decode(bytes.data(), bytes.size(), img));
  return img;
}

}  // namespace sky::test

// Skips the current test when no GL window can be had.
#define SKY_REQUIRE_GL_WINDOW(var)                                           \
  ::sky::test::RenderTestWindow* var = ::sky::test::RenderTestWindow::Get(); \
  if (!var) GTEST_SKIP() << "no display or no OpenGL 3.3 core context"
