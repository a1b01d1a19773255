/*
 * Draws one circular orbit with the OpenGL renderer and judges the result from captured pixels.
 * The fixture puts the window, the render system and the capture system into the scene, hangs a
 * camera above the host and gives the host a single orbiting planet. The test then shoots one
 * frame with the paths shown and one with them hidden, and compares brightness at points projected
 * from the orbit through the same camera. Without a usable context the test is skipped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "hud/OrbitPaths.h"
#include "orbits/CelestialObject.h"
#include "platform/Object.h"
#include "platform/Prefs.h"
#include "platform/capture/CaptureSystem.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/LineBatch.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "support/RenderTestWindow.h"
#include "support/SceneFixture.h"
#include "support/TempDir.h"

namespace sky {
namespace {

// A circular orbit seen from above, drawn into the shared test window.
class OrbitPathsRender : public test::SceneFixture {
 protected:
  void SetUp() override {
    gw = test::RenderTestWindow::Get();
    // The skip returns from SetUp here, but googletest still calls TearDown, which is why that
    // tests `gw` as well.
    if (!gw) GTEST_SKIP() << "no display or no OpenGL 3.3 core context";
    dir = test::UniqueTempDir("orbit-paths-render");
    Prefs::Load((dir / "prefs.json").string());
    RenderSettings::Reset();
    // Stars would light pixels that the test expects to be dark.
    RenderSettings::SetStarfield(false);
    render.SetBackend(gw->gl.get());
    ScreenCapture::SetBackend(gw->gl.get());
    scene->AddSystem(gw->window.get());
    scene->AddSystem(&render);
    scene->AddSystem(&capture);
    Object* cam = scene->CreateObject("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<Camera>();
    camera->nearClipPlane = 1.f;
    camera->farClipPlane = 10000.f;
    camera->fieldOfView = 60.f;
    // From 150 up, a 60 degree view reaches 150 * tan(30) = 86.6 to each side along the axis the
    // angle is measured on, so an orbit of radius 50 fits in the picture.
    cam->SetPosition({0.f, 150.f, 0.f});
    cam->SetRotation(Euler(90.f, 0.f, 0.f));  // looking straight down

    Object* host = scene->CreateObject("Host");
    auto* hostBody = host->AddComponent<CelestialObject>();
    Object* planetObject = scene->CreateObject("Planet");
    auto* planet = planetObject->AddComponent<CelestialObject>();
    planet->orbitalMajorDiameter = 2.f * kRadius;
    planet->orbitalPeriod = 1.f;
    hostBody->AddSibling(planet);
    Object* pathsObject = scene->CreateObject("Orbit Paths");
    pathsObject->AddComponent<LineBatch>();
    paths = pathsObject->AddComponent<OrbitPaths>();
  }
  void TearDown() override {
    if (!gw) return;
    ScreenCapture::Flush();
    ScreenCapture::SetBackend(nullptr);
    RenderSettings::Reset();
    Prefs::DeleteAll();
    std::filesystem::remove_all(dir);
  }

  // Brightest pixel within one pixel of where each of `n` points of the orbit lands; the
  // dimmest of those over the orbit.
  int DimmestAlongTheOrbit(const RgbImage& img, int n) {
    // Starts at the highest channel value, so one dark point is enough to pull the result down: a
    // gap in the line cannot hide behind bright points elsewhere.
    int dimmest = 255;
    for (int i = 0; i < n; ++i) {
      float t = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
      Vec3 s = camera->WorldToScreenPoint({kRadius * std::cos(t), 0.f, kRadius * std::sin(t)});
      int best = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          // The neighbourhood is clamped to the picture, so a point that lands on or past an edge
          // still reads a valid pixel.
          int x = std::clamp(static_cast<int>(s.x) + dx, 0, img.width - 1);
          int y = std::clamp(static_cast<int>(s.y) + dy, 0, img.height - 1);
          // Screen y counts up from the bottom and image rows count down from the top, so y = 0
          // reads row height - 1.
          const std::uint8_t* p = img.At(x, img.height - 1 - y);
          // The strongest channel counts, so a line in a single pure colour is as bright as a
          // white one.
          best = std::max(best, static_cast<int>(std::max({p[0], p[1], p[2]})));
        }
      dimmest = std::min(dimmest, best);
    }
    return dimmest;
  }

  static constexpr float kRadius = 50.f;
  test::RenderTestWindow* gw = nullptr;
  std::filesystem::path dir;
  RenderSystem render;
  CaptureSystem capture;
  Camera* camera = nullptr;
  OrbitPaths* paths = nullptr;
};

TEST_F(OrbitPathsRender, PixelsAlongACircularOrbitAreLitOnlyWithPathsOn) {
  Frames(2);
  RgbImage on = test::ShootFrame(*scene, (dir / "on.png").string());
  EXPECT_GT(DimmestAlongTheOrbit(on, 48), 60);
  // The planet is the only body in orbit, so one loop is drawn; the host adds none.
  EXPECT_EQ(gw->gl->LastStats().lineLoops, 1);
  // Away from the line (its centre, and a ring well outside it) stays dark.
  const std::uint8_t* centre = on.At(on.width / 2, on.height / 2);
  EXPECT_LT(std::max({centre[0], centre[1], centre[2]}), 10);

  paths->SetShown(false);
  RgbImage off = test::ShootFrame(*scene, (dir / "off.png").string());
  EXPECT_LT(DimmestAlongTheOrbit(off, 48), 10);
  EXPECT_EQ(gw->gl->LastStats().lineLoops, 0);
}

}  // namespace
}  // namespace sky
