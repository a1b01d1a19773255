#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/capture/CaptureSystem.h"
#include "platform/capture/PngCodec.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureLibrary.h"
#include "support/RenderTestWindow.h"
#include "support/SceneFixture.h"
#include "support/TempDir.h"

namespace sky {
namespace {

// Draws scenes into the shared test window and reads the finished frame the way the game's
// screenshots do: captured at the end of the frame, written as PNG, decoded again.
class RenderGl : public test::SceneFixture {
 protected:
  void SetUp() override {
    gw = test::RenderTestWindow::Get();
    if (!gw) GTEST_SKIP() << "no display or no OpenGL 3.3 core context";
    RenderSettings::Reset();
    RenderSettings::SetAmbientLight(Vec3(0.f));
    render.SetBackend(gw->gl.get());
    ScreenCapture::SetBackend(gw->gl.get());
    scene->AddSystem(gw->window.get());
    scene->AddSystem(&render);
    scene->AddSystem(&capture);
    Object* cam = scene->CreateObject("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<Camera>();
    camera->nearClipPlane = 1.f;
    camera->farClipPlane = 200000.f;
  }
  void TearDown() override {
    ScreenCapture::Flush();
    ScreenCapture::SetBackend(nullptr);
    RenderSettings::Reset();
  }

  Object* Sphere(Vec3 at, float diameter, Vec4 color) {
    Object* o = Primitives::CreateSphere(*scene, "sphere");
    o->SetPosition(at);
    o->SetLocalScale(Vec3(diameter));
    auto* r = o->GetComponent<Renderer>();
    r->material.color = color;
    r->material.specular = 0.f;
    return o;
  }
  void SunAlong(Vec3 euler, float intensity = 1.f) {
    Object* o = scene->CreateObject("sun");
    o->SetRotation(Euler(euler));
    auto* l = o->AddComponent<Light>();
    l->intensity = intensity;
  }

  // One frame, captured to `path` and read back.
  RgbImage Shoot(const std::string& path) { return test::ShootFrame(*scene, path); }
  // Brightness of a pixel given from the bottom-left, as the screen counts.
  static int Luma(const RgbImage& img, int x, int y) {
    const std::uint8_t* p = img.At(x, img.height - 1 - y);
    return (p[0] * 3 + p[1] * 6 + p[2]) / 10;
  }
  static std::array<int, 3> Rgb(const RgbImage& img, int x, int y) {
    const std::uint8_t* p = img.At(x, img.height - 1 - y);
    return {p[0], p[1], p[2]};
  }
  // Billboards drawn as sprites against the same drawn as quads: pixels lit by the quads, lit in
  // the last column, lit near the row `farRow`, and those differing by more than 8 levels.
  struct SpritesAgainstQuads {
    int lit = 0, edgeLit = 0, farLit = 0, differ = 0, worst = 0;
  };
  static SpritesAgainstQuads Compare(const RgbImage& sprites, const RgbImage& quads, int farRow) {
    SpritesAgainstQuads r;
    for (int y = 0; y < quads.height; ++y)
      for (int x = 0; x < quads.width; ++x) {
        const auto a = Rgb(quads, x, y), b = Rgb(sprites, x, y);
        int d = 0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a[c] - b[c]));
        r.worst = std::max(r.worst, d);
        r.differ += d > 8;
        r.lit += a[0] > 40;
        r.edgeLit += a[0] > 40 && x == quads.width - 1;
        r.farLit += a[0] > 10 && std::abs(y - farRow) <= 2;
      }
    return r;
  }

  test::RenderTestWindow* gw = nullptr;
  RenderSystem render;
  CaptureSystem capture;
  Camera* camera = nullptr;
};

TEST_F(RenderGl, LitSphereOnAStarfield) {
  RenderSettings::SetStarCount(20000);
  camera->GetObject()->SetPosition({0, 0, -3});
  camera->fieldOfView = 60.f;
  Sphere({0, 0, 0}, 1.5f, Vec4(1.f));
  SunAlong({0, 90, 0});  // light travels along +X: the sphere's -X side, on the left, is lit
  RgbImage img = Shoot("/tmp/skyloom_render_lit_sphere.png");
  ASSERT_EQ(img.width, Screen::Width());
  ASSERT_EQ(img.height, Screen::Height());
  EXPECT_EQ(img.width, test::RenderTestWindow::kWidth);
  EXPECT_EQ(img.height, test::RenderTestWindow::kHeight);

  // The sphere's disc is about 53 pixels in radius around the centre.
  const int cx = img.width / 2, cy = img.height / 2;
  EXPECT_GT(Luma(img, cx - 40, cy), 130) << "lit side";
  EXPECT_GT(Luma(img, cx - 25, cy + 20), 75) << "lit side, upper";
  EXPECT_LT(Luma(img, cx + 40, cy), 8) << "dark side";
  EXPECT_LT(Luma(img, cx + 25, cy - 20), 8) << "dark side, lower";
  // Towards the terminator in the middle the light fades.
  EXPECT_GT(Luma(img, cx - 30, cy), Luma(img, cx - 5, cy));

  // Background: dark on the whole, with stars scattered over it.
  long sum = 0;
  int background = 0, stars = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      int dx = x - cx, dy = y - cy;
      if (dx * dx + dy * dy < 70 * 70) continue;
      int l = Luma(img, x, y);
      sum += l;
      ++background;
      if (l > 40) ++stars;
    }
  EXPECT_LT(sum / background, 20);
  EXPECT_GT(stars, 30);
  EXPECT_LT(stars, background / 10);
}

TEST_F(RenderGl, TheNearSideOfTheSphereIsTheOneDrawn) {
  // Light from behind the camera: the near hemisphere faces it, the far one faces away. If the
  // wrong faces were culled the disc would show the far hemisphere's dark inside.
  RenderSettings::SetStarfield(false);
  camera->GetObject()->SetPosition({0, 0, -3});
  Sphere({0, 0, 0}, 1.5f, Vec4(1.f));
  SunAlong({0, 0, 0});
  RgbImage img = Shoot("/tmp/skyloom_render_front.png");
  const int cx = img.width / 2, cy = img.height / 2;
  EXPECT_GT(Luma(img, cx, cy), 220);
  EXPECT_GT(Luma(img, cx, cy), Luma(img, cx + 45, cy) + 60);  // darker towards the rim
}

TEST_F(RenderGl, DepthHoldsFromOneToTwoHundredThousandUnits) {
  RenderSettings::SetStarfield(false);
  camera->fieldOfView = 2.f;  // the probe's narrowest lens
  // Two equal spheres far away, the farther one only 5 units behind and drawn last: only the
  // nearer one's red may show. A plain depth buffer resolves about 1300 units out there.
  Sphere({0, 0, 150000}, 2000, Vec4(1, 0, 0, 1))->GetComponent<Renderer>()->material.unlit = true;
  Sphere({0, 0, 150005}, 2000, Vec4(0, 0, 1, 1))->GetComponent<Renderer>()->material.unlit = true;
  // Something near the far plane still draws; something beyond it does not.
  Sphere({2500, 0, 199000}, 1200, Vec4(0, 1, 0, 1))->GetComponent<Renderer>()->material.unlit = true;
  Sphere({-2500, 0, 201000}, 1200, Vec4(1, 1, 1, 1))->GetComponent<Renderer>()->material.unlit = true;
  RgbImage img = Shoot("/tmp/skyloom_render_depth.png");
  const int cx = img.width / 2, cy = img.height / 2;
  int red = 0, blue = 0;
  for (int y = cy - 30; y <= cy + 30; ++y)
    for (int x = cx - 30; x <= cx + 30; ++x) {
      auto c = Rgb(img, x, y);
      red += c[0] > 200 && c[2] < 50;
      blue += c[2] > 50;
    }
  EXPECT_GT(red, 2500);
  EXPECT_EQ(blue, 0);
  // At 199000 with a 2 degree lens on a 4:3 screen, x = 2500 sits about 86 pixels off centre.
  EXPECT_GT(Rgb(img, cx + 86, cy)[1], 200);
  EXPECT_LT(Luma(img, cx - 86, cy), 10);

  // Near the camera the same holds: a sphere just in front of the near-plane distance.
  RgbImage near = [&] {
    scene->DestroyImmediate(scene->Roots().back().get());
    camera->fieldOfView = 60.f;
    Sphere({0, 0, 3}, 2, Vec4(1, 1, 0, 1))->GetComponent<Renderer>()->material.unlit = true;
    return Shoot("/tmp/skyloom_render_depth_near.png");
  }();
  auto c = Rgb(near, cx, cy);
  EXPECT_GT(c[0], 200);
  EXPECT_GT(c[1], 200);
  EXPECT_LT(c[2], 50);
}

TEST_F(RenderGl, ThousandsOfSpheresTakeAFewDrawCallsPerTexture) {
  RenderSettings::SetStarfield(false);
  camera->GetObject()->SetPosition({0, 0, -200});
  Texture* rocky = TextureLibrary::Get("Rocky Planet");
  ASSERT_NE(rocky, nullptr);
  for (int i = 0; i < 5000; ++i) {
    Object* o = Sphere({static_cast<float>(i % 100) - 50.f, static_cast<float>(i / 100) - 25.f, 0.f}, 0.8f, Vec4(1));
    if (i % 2) o->GetComponent<Renderer>()->material.texture = rocky;
  }
  SunAlong({30, 30, 0});
  Frames(1);
  EXPECT_EQ(gw->gl->LastStats().spheres, 5000);
  // Two textures, each in at most four levels of detail.
  EXPECT_GE(gw->gl->LastStats().drawCalls, 2);
  EXPECT_LE(gw->gl->LastStats().drawCalls, 8);
}

TEST_F(RenderGl, EmissiveStarTexturedPlanetAndParticlesShow) {
  RenderSettings::SetStarfield(false);
  camera->GetObject()->SetPosition({0, 0, -10});
  Object* star = Sphere({-2.5f, 0, 0}, 3.f, Vec4(1));
  auto& m = star->GetComponent<Renderer>()->material;
  m.texture = TextureLibrary::Get("Star");
  m.emission = Vec4(1.f, 0.9f, 0.6f, 1.f);
  Object* planet = Sphere({2.5f, 0, 0}, 2.5f, Vec4(1));
  planet->GetComponent<Renderer>()->material.texture = TextureLibrary::Get("Gas Planet");
  SunAlong({0, 90, 0}, 1.2f);
  Object* fx = scene->CreateObject("sparks");
  fx->SetPosition({0, -2.5f, 0});
  fx->SetRotation(Euler(-90, 0, 0));  // spray upward
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->startColor = Vec4(0.3f, 0.6f, 1.f, 1.f);
  ps->startSize = 0.4f;
  ps->startSpeed = 1.f;
  ps->emissionRate = 200.f;
  Frames(30);
  RgbImage img = Shoot("/tmp/skyloom_render_objects.png");
  EXPECT_GT(gw->gl->LastStats().particles, 0);
  const int cx = img.width / 2, cy = img.height / 2;
  // The star glows on its unlit side too; the planet's far side from the light stays dark.
  auto s = Rgb(img, cx - 45, cy);
  EXPECT_GT(s[0], 200);
  EXPECT_GT(s[1], 150);
  EXPECT_GT(Luma(img, cx + 30, cy), 60);
  EXPECT_LT(Luma(img, cx + 60, cy), 30);
  // Blue sparks above the emitter.
  int sparks = 0;
  for (int y = cy - 50; y < cy; ++y)
    for (int x = cx - 15; x <= cx + 15; ++x) {
      auto c = Rgb(img, x, y);
      sparks += c[2] > 60 && c[2] > c[0];
    }
  EXPECT_GT(sparks, 10);
}

// A tail left by an emitter moving left: its points are aged on the GPU, so the old end on the
// right has turned to the end colour while the new end on the left keeps the start colour.
TEST_F(RenderGl, AStillTailShowsItsAgeFromStartToEndColour) {
  RenderSettings::SetStarfield(false);
  camera->GetObject()->SetPosition({0, 0, -10});
  Object* fx = scene->CreateObject("tail");
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->startSpeed = 0.f;
  ps->emissionRate = 240.f;
  ps->startLifetime = 1.1f;
  ps->startSize = 0.4f;
  ps->startColor = Vec4(1.f, 0.f, 0.f, 1.f);
  ps->endColor = Vec4(0.f, 0.f, 1.f, 1.f);
  ps->additive = false;                        // the nearest point's own colour, not a sum of the overlapping ones
  for (int frame = 0; frame <= 60; ++frame) {  // from x = 3 to x = -3 in a second
    fx->SetPosition({3.f - 0.1f * static_cast<float>(frame), 0.f, 0.f});
    Frames(1);
  }
  ASSERT_TRUE(ps->KeepsPoints());
  RgbImage img = Shoot("/tmp/skyloom_render_tail.png");
  EXPECT_GT(gw->gl->LastStats().particles, 200);
  const int cx = img.width / 2, cy = img.height / 2;
  auto oldEnd = Rgb(img, cx + 40, cy), newEnd = Rgb(img, cx - 40, cy);
  EXPECT_GT(oldEnd[2], oldEnd[0] + 60) << int(oldEnd[0]) << "," << int(oldEnd[2]);
  EXPECT_GT(newEnd[0], newEnd[2] + 60) << int(newEnd[0]) << "," << int(newEnd[2]);
}

// Billboards meet the logarithmic depth of spheres: one behind a (black, unlit) sphere is hidden
// by it, one in front shows over it, one nearer than the near plane is not drawn at all, and one
// in the open shows, so that a frame that drew no particles passes nothing.
TEST_F(RenderGl, ParticlesAreHiddenBehindSpheresAndInFrontOfTheNearPlane) {
  RenderSettings::SetStarfield(false);
  camera->GetObject()->SetPosition({0, 0, -10});
  Sphere({0, 0, 0}, 4.f, Vec4(1.f));
  struct Case {
    const char* what;
    Vec3 at;
    bool shows;
  };
  const Case cases[] = {
      {"in the open", {4.f, 0.f, 0.f}, true},
      {"behind the sphere", {-0.6f, 0.f, 3.f}, false},
      {"in front of the sphere", {0.6f, 0.f, -3.f}, true},
      {"nearer than the near plane", {0.f, 0.05f, -9.5f}, false},
  };
  std::vector<Object*> emitters;
  for (const Case& c : cases) {
    Object* fx = scene->CreateObject(c.what);
    fx->SetPosition(c.at);
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->startSpeed = 0.f;
    ps->startSize = 0.3f;
    ps->startColor = ps->endColor = Vec4(0.2f, 0.4f, 1.f, 1.f);
    ps->emissionRate = 60.f;
    emitters.push_back(fx);
  }
  Frames(10);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    for (std::size_t j = 0; j < emitters.size(); ++j) emitters[j]->SetActive(i == j);
    RgbImage img = Shoot("/tmp/skyloom_render_particle_depth.png");
    ASSERT_GT(gw->gl->LastStats().particles, 0);
    const Vec3 p = camera->WorldToScreenPoint(cases[i].at);
    const auto rgb = Rgb(img, static_cast<int>(p.x), static_cast<int>(p.y));
    if (cases[i].shows)
      EXPECT_GT(rgb[2], 100) << int(rgb[0]) << "," << int(rgb[1]) << "," << int(rgb[2]);
    else
      EXPECT_LT(rgb[2], 20) << int(rgb[0]) << "," << int(rgb[1]) << "," << int(rgb[2]);
  }
}

// Billboards a few pixels across go as point sprites, and must draw what the quads draw: with a
// picture whose top and bottom differ (a sprite counts its rows the other way round) and with the
// "Particle" picture (whose falloff the sprites work out instead of sampling it), from the largest
// to the smallest of a shrinking tail, far off where they shrink below a pixel, and on the edge of
// the view, where a sprite would be dropped whole.
TEST_F(RenderGl, PointSpritesDrawWhatTheQuadsDraw) {
  RenderSettings::SetStarfield(false);
  camera->GetObject()->SetPosition({0, 0, -10});
  Texture topLit("top lit", 16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) topLit.SetPixel(x, y, y >= 8 ? Vec4(1.f) : Vec4(0.25f, 0.25f, 0.25f, 1.f));
  topLit.MarkChanged();
  for (Texture* picture : {&topLit, static_cast<Texture*>(nullptr)}) {
    SCOPED_TRACE(picture ? "a picture of two halves" : "the Particle picture");
    Time::SetTimeScale(1.f);
    std::vector<Object*> made;
    auto tail = [&](const char* name, Vec3 at) {
      Object* fx = scene->CreateObject(name);
      fx->SetPosition(at);
      auto* ps = fx->AddComponent<ParticleSystem>();
      ps->startSpeed = 0.f;
      ps->emissionRate = 30.f;
      ps->startLifetime = 2.f;
      ps->startSize = 0.8f;
      ps->endSizeFactor = 0.15f;
      ps->startColor = ps->endColor = Vec4(1.f, 0.6f, 0.2f, 0.8f);
      ps->texture = picture;
      made.push_back(fx);
      return fx;
    };
    Object* moving = tail("moving", {3.f, 0.f, 0.f});
    Object* far = tail("far off", {0.f, 10.f, 150.f});
    const float edge = std::tan(camera->fieldOfView * 0.5f * Deg2Rad) * camera->Aspect() * 10.f;
    tail("on the edge", {edge, -2.f, 0.f});
    for (int frame = 0; frame < 60; ++frame) {
      moving->SetPosition({3.f - 0.1f * static_cast<float>(frame), 0.f, 0.f});
      far->SetPosition({30.f - 1.f * static_cast<float>(frame), 10.f, 150.f});
      Frames(1);
    }
    Time::SetTimeScale(0.f);  // both pictures of one moment
    RgbImage sprites = Shoot("/tmp/skyloom_render_sprites.png");
    const int spriteCount = gw->gl->LastStats().particleSprites, particleCount = gw->gl->LastStats().particles;
    gw->gl->UsePointSprites(false);
    RgbImage quads = Shoot("/tmp/skyloom_render_quads.png");
    const int quadSprites = gw->gl->LastStats().particleSprites;
    gw->gl->UsePointSprites(true);
    for (Object* o : made) scene->DestroyImmediate(o);
    // The moving tails' as sprites (the far one's partly left out: too small to cover a pixel's
    // centre); the one on the edge as quads.
    EXPECT_GT(spriteCount, 30);
    EXPECT_GE(particleCount - spriteCount, 30);
    EXPECT_EQ(quadSprites, 0);
    ASSERT_EQ(sprites.width, quads.width);
    ASSERT_EQ(sprites.height, quads.height);
    const int farRow = static_cast<int>(camera->WorldToScreenPoint({0.f, 10.f, 150.f}).y);
    const auto [lit, edgeLit, farLit, differ, worst] = Compare(sprites, quads, farRow);
    EXPECT_GT(lit, 500);
    EXPECT_GT(edgeLit, 3) << "the tail on the edge of the view";
    EXPECT_GT(farLit, 3) << "the far tail";
    // Coverage and filtering may round otherwise at a few pixels' edges, never more.
    EXPECT_LE(differ, lit / 100) << "worst difference " << worst;
    EXPECT_LE(worst, 40);
  }
}

// A shifted lens moves the whole picture: the choice between sprite and quad, and the pixel-centre
// test of billboards under a pixel, must follow it, and billboards wholly beside the view are left
// out while one across its edge is kept. Sprites must still draw what the quads draw.
TEST_F(RenderGl, BillboardsFollowAShiftedLensAndOnlyThoseBesideTheViewAreLeftOut) {
  RenderSettings::SetStarfield(false);
  camera->GetObject()->SetPosition({0, 0, -10});
  // A plain picture, which sprites sample as the quads do, so that only coverage can differ.
  Texture plain("plain", 16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) plain.SetPixel(x, y, Vec4(1.f));
  plain.MarkChanged();
  const Vec2 shifts[] = {{0.f, 0.f}, {0.35f, -0.3f}, {-0.4f, 0.25f}};
  for (const Vec2 shift : shifts) {
    SCOPED_TRACE(::testing::Message() << "lens shift " << shift.x << "," << shift.y);
    camera->lensShift = shift;
    Time::SetTimeScale(1.f);
    std::vector<ParticleSystem*> made;
    auto tail = [&](const char* name, Vec3 at) {
      Object* fx = scene->CreateObject(name);
      fx->SetPosition(at);
      auto* ps = fx->AddComponent<ParticleSystem>();
      ps->startSpeed = 0.f;
      ps->emissionRate = 30.f;
      ps->startLifetime = 2.f;
      ps->startSize = 0.8f;
      ps->endSizeFactor = 0.15f;
      ps->startColor = ps->endColor = Vec4(1.f, 0.6f, 0.2f, 0.8f);
      ps->texture = &plain;
      made.push_back(ps);
      return fx;
    };
    // Where the shifted picture's right edge and its middle row lie, 10 units ahead.
    const float tanHalf = std::tan(camera->fieldOfView * 0.5f * Deg2Rad);
    const float edge = tanHalf * camera->Aspect() * 10.f * (1.f - shift.x);
    const float middle = -tanHalf * 10.f * shift.y;
    Object* across = tail("across the edge", {edge - 4.f, middle, 0.f});
    Object* far = tail("far off", {0.f, middle * 16.f, 150.f});
    tail("beside the view", {edge + 3.f, middle, 0.f});
    for (int frame = 0; frame < 60; ++frame) {
      across->SetPosition({edge - 4.f + 0.075f * static_cast<float>(frame), middle, 0.f});
      far->SetPosition({30.f - 1.f * static_cast<float>(frame), middle * 16.f, 150.f});
      Frames(1);
    }
    Time::SetTimeScale(0.f);
    std::size_t live = 0;
    for (const ParticleSystem* ps : made) live += ps->ParticleCount();
    const std::size_t beside = made.back()->ParticleCount();
    RgbImage sprites = Shoot("/tmp/skyloom_render_shifted_sprites.png");
    const int drawn = gw->gl->LastStats().particles;
    gw->gl->UsePointSprites(false);
    RgbImage quads = Shoot("/tmp/skyloom_render_shifted_quads.png");
    const int drawnAsQuads = gw->gl->LastStats().particles;
    gw->gl->UsePointSprites(true);
    for (ParticleSystem* ps : made) scene->DestroyImmediate(ps->GetObject());
    ASSERT_GE(beside, 30u);
    // Every billboard in or across the view is drawn as a quad; as sprites, those of the far
    // tail that cover no pixel's centre are left out too.
    EXPECT_EQ(static_cast<std::size_t>(drawnAsQuads), live - beside);
    EXPECT_LE(drawn, drawnAsQuads);
    ASSERT_EQ(sprites.width, quads.width);
    ASSERT_EQ(sprites.height, quads.height);
    const int farRow = static_cast<int>(camera->WorldToScreenPoint({0.f, middle * 16.f, 150.f}).y);
    const auto [lit, edgeLit, farLit, differ, worst] = Compare(sprites, quads, farRow);
    EXPECT_GT(lit, 300);
    EXPECT_GT(edgeLit, 3) << "the tail across the edge";
    EXPECT_GT(farLit, 3) << "the far tail";
    EXPECT_LE(differ, lit / 100) << "worst difference " << worst;
    EXPECT_LE(worst, 40);
  }
  camera->lensShift = {0.f, 0.f};
}

// Round spheres under a few pixels are drawn as impostors that find the surface per pixel, as
// point sprites inside the view and as squares on its edges. Both must look as the finest mesh
// does, more closely than the coarsest mesh they replace: lit from the side (a terminator across
// the disc) by a sun and a coloured lamp, with a highlight, a picture (turned with the sphere),
// emission and unlit, in the middle of the view, near its corners (where the outline stretches)
// and cut by its edges, through a shifted lens (as the game's view is beside its panels). A
// stretched sphere and one just above the size limit stay meshes.
TEST_F(RenderGl, TinySpheresAsImpostorsLookAsTheFinestMeshDoes) {
  RenderSettings::SetStarfield(false);
  RenderSettings::SetAmbientLight(Vec3(0.05f));
  camera->GetObject()->SetPosition({0, 0, 0});
  camera->lensShift = {0.3f, -0.2f};
  SunAlong({20, 70, 0}, 1.1f);
  Object* lamp = scene->CreateObject("lamp");
  lamp->SetPosition({-6.f, 4.f, 18.f});
  auto* point = lamp->AddComponent<Light>();
  point->type = Light::Type::Point;
  point->range = 40.f;
  point->color = Vec4(0.4f, 0.6f, 1.f, 1.f);
  Texture* rocky = TextureLibrary::Get("Rocky Planet");
  ASSERT_NE(rocky, nullptr);
  // Coarse enough to show at a few pixels which way up a sphere's map is turned.
  Texture halves("north and south", 16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) halves.SetPixel(x, y, y >= 8 ? Vec4(1.f) : Vec4(0.1f, 0.1f, 0.1f, 1.f));
  halves.MarkChanged();
  const float halfHeight = std::tan(camera->fieldOfView * 0.5f * Deg2Rad);
  const float halfWidth = halfHeight * camera->Aspect();
  const float pixelsAtOne = static_cast<float>(Screen::Height()) * 0.5f / halfHeight;
  int round = 0;
  for (int row = 0; row < 7; ++row)
    for (int col = 0; col < 9; ++col) {
      const int i = row * 9 + col;
      const float ahead = 20.f + static_cast<float>(i % 5) * 4.f;
      const float pixels = 1.2f + 2.1f * static_cast<float>(i % 7) / 6.f;  // radius, 1.2 to 3.3
      // The outer rows and columns on the view's edges, the next ones just inside them.
      const auto across = [](int k, int last) {
        const float t = static_cast<float>(k) / static_cast<float>(last) * 2.f - 1.f;
        return std::abs(t) > 0.99f ? t : t * 1.12f;
      };
      const Vec3 at{(across(col, 8) - camera->lensShift.x) * halfWidth * ahead,
                    (across(row, 6) - camera->lensShift.y) * halfHeight * ahead, ahead};
      Object* o = Sphere(at, 2.f * pixels * ahead / pixelsAtOne, Vec4(0.9f, 0.8f, 0.7f, 1.f));
      o->SetRotation(Euler(static_cast<float>(i * 37 % 180), static_cast<float>(i * 53 % 360), 0.f));
      Material& m = o->GetComponent<Renderer>()->material;
      switch (i % 4) {
        case 0: m.specular = 0.8f, m.shininess = 20.f; break;
        case 1: m.texture = i % 8 == 1 ? rocky : &halves; break;
        case 2: m.emission = Vec4(0.5f, 0.1f, 0.f, 0.6f); break;
        default: m.unlit = true, m.color = Vec4(0.2f, 0.9f, 0.4f, 1.f); break;
      }
      ++round;
    }
  Sphere({-1.f, 0.f, 24.f}, 0.5f, Vec4(1.f))->SetLocalScale({0.5f, 0.2f, 0.5f});
  Sphere({1.f, 0.f, 24.f}, 2.f * 3.6f * 24.f / pixelsAtOne, Vec4(1.f));
  Frames(1);

  struct Picture {
    int coarsest;
    RgbImage image;
    GlRenderer::Stats stats;
  };
  Picture pictures[] = {{0, {}, {}},
                        {GlRenderer::kImpostorLevel - 1, {}, {}},
                        {GlRenderer::kImpostorLevel, {}, {}},
                        {GlRenderer::kSpriteLevel, {}, {}}};
  for (Picture& p : pictures) {
    gw->gl->LimitSphereDetail(p.coarsest);
    p.image = Shoot("/tmp/skyloom_render_impostors_" + std::to_string(p.coarsest) + ".png");
    p.stats = gw->gl->LastStats();
  }
  gw->gl->LimitSphereDetail(GlRenderer::kSpriteLevel);
  const auto& [finest, coarse, squares, sprites] = pictures;
  EXPECT_EQ(sprites.stats.spheres, round + 2);
  EXPECT_EQ(sprites.stats.sphereImpostors, round);
  // The 28 on the edges as squares, the rest as sprites.
  EXPECT_EQ(sprites.stats.sphereSprites, round - 28);
  EXPECT_EQ(squares.stats.sphereImpostors, round);
  EXPECT_EQ(squares.stats.sphereSprites, 0);
  EXPECT_EQ(coarse.stats.sphereImpostors, 0);
  EXPECT_EQ(finest.stats.sphereImpostors, 0);

  struct Difference {
    int lit = 0, differ = 0, worst = 0;
    long light = 0, referenceLight = 0;
    std::string Say() const {
      return std::to_string(differ) + " differ, worst " + std::to_string(worst) + ", light " + std::to_string(light) +
             " against " + std::to_string(referenceLight);
    }
  };
  auto compare = [&](const RgbImage& a, const RgbImage& reference) {
    Difference d;
    for (int y = 0; y < reference.height; ++y)
      for (int x = 0; x < reference.width; ++x) {
        const auto p = Rgb(a, x, y), q = Rgb(reference, x, y);
        int most = 0;
        for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(p[c] - q[c]));
        d.worst = std::max(d.worst, most);
        d.differ += most > 24;
        d.lit += Luma(reference, x, y) > 8;
        d.light += Luma(a, x, y);
        d.referenceLight += Luma(reference, x, y);
      }
    return d;
  };
  const Difference ofCoarse = compare(coarse.image, finest.image);
  for (const Picture* impostors : {&squares, &sprites}) {
    SCOPED_TRACE(impostors == &sprites ? "sprites" : "squares");
    const Difference d = compare(impostors->image, finest.image);
    const std::string both = "impostors: " + d.Say() + "; coarsest mesh: " + ofCoarse.Say();
    EXPECT_GT(d.lit, round * 6);
    // Rims and texture filtering may round otherwise on a few pixels, not on one in three discs.
    EXPECT_LE(d.differ, round / 3) << both;
    EXPECT_LT(d.differ, ofCoarse.differ) << both;
    const double light = static_cast<double>(d.referenceLight);
    EXPECT_NEAR(static_cast<double>(d.light), light, 0.03 * light) << both;
    EXPECT_LT(std::abs(static_cast<double>(d.light) - light), std::abs(static_cast<double>(ofCoarse.light) - light))
        << both;
  }
}

// Read-backs finish frames after their request, while later frames (another colour each) are
// drawn over the same back buffer: each file must still hold its own frame, also with two in
// flight at once.
TEST_F(RenderGl, DeferredCaptureHoldsTheFrameOfTheRequest) {
  RenderSettings::SetStarCount(0);
  const std::array<std::array<int, 3>, 6> colors{
      {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {200, 200, 0}, {0, 200, 200}, {90, 40, 160}}};
  struct Shot {
    int frame;
    std::string path;
    bool ok = false;
  };
  const std::filesystem::path dir = test::UniqueTempDir("sky_deferred");
  std::vector<Shot> shots{{1, (dir / "1.png").string()}, {2, (dir / "2.png").string()}, {4, (dir / "4.png").string()}};
  for (int f = 0; f < static_cast<int>(colors.size()); ++f) {
    camera->backgroundColor = Vec4(colors[f][0] / 255.f, colors[f][1] / 255.f, colors[f][2] / 255.f, 1.f);
    for (Shot& s : shots)
      if (s.frame == f) ScreenCapture::CaptureScreenshot(s.path, [&s](bool r, const std::string&) { s.ok = r; });
    scene->RunFrame(1.f / 60.f);
  }
  ScreenCapture::Flush();
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.path);
    ASSERT_TRUE(s.ok);
    std::ifstream in(s.path, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    RgbImage img;
    ASSERT_TRUE(PngCodec::Decode(bytes.data(), bytes.size(), img));
    for (auto [x, y] :
         {std::pair{0, 0}, std::pair{img.width - 1, img.height - 1}, std::pair{img.width / 3, img.height / 2}}) {
      auto rgb = Rgb(img, x, y);
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(rgb[c], colors[s.frame][c], 2) << "pixel " << x << "," << y;
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sky
