// The small galaxy drawn from above in a real window: the host at the centre, the planets where
// their orbits put them, and a second later somewhere else along those orbits.
#include <array>
#include <fstream>
#include <iterator>
#include <string>

#include "core/UniverseManager.h"
#include "orbits/SpinController.h"
#include "platform/Object.h"
#include "platform/Screen.h"
#include "platform/capture/CaptureSystem.h"
#include "platform/capture/PngCodec.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "support/GalaxyTestFixture.h"
#include "support/RenderTestWindow.h"

namespace sky {
namespace {

// Binds the shared test window's GL backend to the renderer and the capture code, and gives tests
// a camera 80 units above the origin. Bodies are painted in flat colours, photographed and located
// by the centroid of their pixels, which is then compared with the projected position of the
// object. The capture backend and the render settings are static, so TearDown must undo them for
// later tests.
class OrbitRender : public test::GalaxyFixture {
 protected:
  void SetUp() override {
    gw = test::RenderTestWindow::Get();
    // GTEST_SKIP leaves SetUp at once, but TearDown still runs, which is why that one checks gw
    // too.
    if (!gw) GTEST_SKIP() << "no display or no OpenGL 3.3 core context";
    RenderSettings::Reset();
    // Stars would add pixels of their own to the counts and centroids below.
    RenderSettings::SetStarfield(false);
    render.SetBackend(gw->gl.get());
    ScreenCapture::SetBackend(gw->gl.get());
    scene->AddSystem(gw->window.get());
    scene->AddSystem(&render);
    scene->AddSystem(&capture);
    Object* cam = scene->CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->SetPosition(Vec3(0, 80, 0));
    cam->SetRotation(Euler(90, 0, 0));  // looking down: world X to the right, world Z up the screen
    camera = cam->AddComponent<Camera>();
    camera->nearClipPlane = 1.f;
  }
  void TearDown() override {
    if (!gw) return;
    // Flush precedes clearing the backend, so outstanding captures still have one to finish with.
    ScreenCapture::Flush();
    ScreenCapture::SetBackend(nullptr);
    RenderSettings::Reset();
  }

  // Plain colours, so each body can be found by its pixels.
  static void Paint(Object* tpl, const char* path, float diameter, Vec4 color) {
    // Works on the template before it is instantiated, so the copy brings the renderer and
    // diameter with it. The lookups are not checked: the path must lead to a celestial body with a
    // child named Sphere.
    Object* o = tpl->Find(path);
    o->GetComponent<CelestialObject>()->diameter = diameter;
    auto* r = o->Find("Sphere")->AddComponent<Renderer>();
    r->material.color = color;
    r->material.unlit = true;
  }

  RgbImage Shoot(const std::string& path) { return test::ShootFrame(*scene, path); }

  // Centre of the pixels matching one channel pattern, in screen pixels from the bottom-left.
  static Vec2 Centroid(const RgbImage& img, std::array<bool, 3> on, int* count = nullptr) {
    Vec2 sum(0.f);
    int n = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const std::uint8_t* p = img.At(x, y);
        bool match = true;
        // A channel counts as lit above 160, and all three must agree with the pattern: {true,
        // true, false} takes yellow but rejects white, red and green. Blended edge pixels near
        // half brightness, such as 128, read as dark.
        for (int c = 0; c < 3; ++c) match = match && ((p[c] > 160) == on[static_cast<std::size_t>(c)]);
        if (!match) continue;
        // Image rows run from the top, so row 0 becomes height - 1 to match a bottom-left origin.
        sum += Vec2(static_cast<float>(x), static_cast<float>(img.height - 1 - y));
        ++n;
      }
    if (count) *count = n;
    // No match yields (-1, -1), a point outside the picture, and avoids a division by zero.
    return n ? sum / static_cast<float>(n) : Vec2(-1.f);
  }

  Vec2 OnScreen(Object* o) const {
    const Vec3 s = camera->WorldToScreenPoint(o->Position());
    return Vec2(s.x, s.y);
  }

  test::RenderTestWindow* gw = nullptr;
  RenderSystem render;
  CaptureSystem capture;
  Camera* camera = nullptr;
};

TEST_F(OrbitRender, TemplateGalaxyIsDrawnWhereItsOrbitsPutItAndMoves) {
  Object* tpl = MakeGalaxyTemplate();
  tpl->Find("Sun/Terra")->GetComponent<CelestialObject>()->orbitalMinorDiameter = 36.f;
  // The four colours differ in their lit channels, so one body's pixels do not enter another's
  // centroid.
  Paint(tpl, "Sun", 8.f, Vec4(1, 1, 0, 1));
  Paint(tpl, "Sun/Terra", 6.f, Vec4(0, 0, 1, 1));
  Paint(tpl, "Sun/Terra/Luna", 2.f, Vec4(0, 1, 0, 1));
  Paint(tpl, "Sun/Ares", 5.f, Vec4(1, 0, 0, 1));
  tpl->Find("Light")->SetPosition(Vec3(0, 100, -100));
  tpl->Find("Light")->AddComponent<Light>();

  auto* um = scene->CreateObject("Universe")->AddComponent<UniverseManager>();
  Frames(1);  // the controller starts on the start screen
  um->ApplyGalaxyManager(tpl->GetComponent<GalaxyManager>());
  Frames(30);
  Object* galaxy = um->GetCurrentGalaxyManager()->GetObject();
  // Attaching puts a pivot between host and planet, so the template path Sun/Terra no longer
  // applies here.
  Object* terra = galaxy->Find("Sun/Orbitee Terra/Terra");
  Object* ares = galaxy->Find("Sun/Orbitee Ares Prime/Ares");
  ASSERT_NE(terra, nullptr);
  ASSERT_NE(ares, nullptr);
  const Quat terraSpin = terra->Find("Sphere")->LocalRotation();

  const RgbImage first = Shoot("/tmp/skyloom_orbit_render_0s.png");
  // Positions are read straight after the shot, before further frames move the bodies away from
  // where they were drawn.
  const Vec2 terraAt0 = OnScreen(terra), aresAt0 = OnScreen(ares);
  Frames(59);
  const RgbImage second = Shoot("/tmp/skyloom_orbit_render_1s.png");
  const Vec2 terraAt1 = OnScreen(terra), aresAt1 = OnScreen(ares);

  const Vec2 centre(first.width / 2.f, first.height / 2.f);
  for (const RgbImage* img : {&first, &second}) {
    int pixels = 0;
    EXPECT_LT(glm::distance(Centroid(*img, {true, true, false}, &pixels), centre), 1.5f) << "host";
    // A few stray pixels could average out near the centre; more than 100 show a real disc.
    EXPECT_GT(pixels, 100);
  }
  // Drawn where the orbits are, a second apart.
  EXPECT_LT(glm::distance(Centroid(first, {false, false, true}), terraAt0), 2.f);
  EXPECT_LT(glm::distance(Centroid(second, {false, false, true}), terraAt1), 2.f);
  EXPECT_LT(glm::distance(Centroid(first, {true, false, false}), aresAt0), 2.f);
  EXPECT_LT(glm::distance(Centroid(second, {true, false, false}), aresAt1), 2.f);
  // Picture and position would also agree in a frozen galaxy; this is what demands motion.
  EXPECT_GT(glm::distance(terraAt0, terraAt1), 20.f);
  EXPECT_GT(glm::distance(aresAt0, aresAt1), 20.f);
  // The small moon, diameter 2, is merely counted and not located.
  int moonPixels = 0;
  Centroid(second, {false, true, false}, &moonPixels);
  EXPECT_GT(moonPixels, 3);
  // Seen, so its sphere spins as well.
  EXPECT_GT(Angle(terra->Find("Sphere")->LocalRotation(), terraSpin), 1.f);
}

}  // namespace
}  // namespace sky
