/*
 * Checks the marker that points out the focused body: brackets round a body in view, an arrow at
 * the screen's edge for one out of view, and nothing when it has to be hidden. The fixture puts
 * one body in the controller's focus list and makes it current. Tests then change the body or the
 * controls, run frames, and compare the marker's mode with the child rects that are really active.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "damage/ItemHealth.h"
#include "hud/FocusMarker.h"
#include "orbits/CelestialObject.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

// A 1280 x 720 screen, a 60 degree camera 100 units behind the origin looking along +z, and the
// marker on a canvas of one pixel per unit.
class FocusMarkerTest : public test::SceneFixture {
 protected:
  // The fixed screen size and the constant pixel canvas make canvas units equal screen pixels, so
  // the tests can state their expected places as plain pixel numbers.
  void SetUp() override {
    Screen::SetSize(1280, 720);
    scene->AddSystem(&render);
    Object* cam = scene->CreateObject("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 60.f;
    cam->SetPosition({0.f, 0.f, -100.f});
    Object* canvas = scene->CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>()->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
    controls = scene->CreateObject("Controls", canvas);
    controls->AddComponent<RectTransform>();
    Object* layer = scene->CreateObject("Focus Marker", canvas);
    auto* rt = layer->AddComponent<RectTransform>();
    rt->anchorMin = {0.f, 0.f};
    rt->anchorMax = {1.f, 1.f};
    rt->sizeDelta = {0.f, 0.f};
    marker = layer->AddComponent<FocusMarker>();
    um = scene->CreateObject("Universe")->AddComponent<UniverseManager>();
    marker->universe = um;
    marker->shownWith = controls;
    Frames(1);  // the controller's first frame clears the focus list
    body = scene->CreateObject("Body")->AddComponent<CelestialObject>();
    um->CyclingCOList().emplace_back(body);
    um->SetCurrentCO(0);
  }
  // The screen size is global and would otherwise carry over into later tests.
  ~FocusMarkerTest() override { Screen::Reset(); }
  // Shown parts' screen rects.
  std::vector<Rect> Shown() {
    std::vector<Rect> out;
    // Inactive children are skipped, so the count tells brackets (eight parts) from the arrow
    // (one) and from hidden (none). Corners 0 and 2 are opposite, and their difference gives the
    // width and height.
    for (const auto& child : marker->GetObject()->Children()) {
      if (!child->ActiveSelf()) continue;
      Vec3 c[4];
      child->GetComponent<RectTransform>()->GetWorldCorners(c);
      out.push_back({c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y});
    }
    return out;
  }

  RenderSystem render;
  Camera* camera = nullptr;
  Object* controls = nullptr;
  FocusMarker* marker = nullptr;
  UniverseManager* um = nullptr;
  CelestialObject* body = nullptr;
};

TEST_F(FocusMarkerTest, BracketsSurroundTheDiscAndNeverShrinkBelowTheMinimum) {
  // At 100 units a unit is 360 / tan(30) / 100 = 6.235 pixels.
  const struct {
    float diameter;
    float side;  // pixels across the brackets
  } cases[] = {
      {10.f, 2.f * (31.18f + 6.f)},  // the disc's radius and the margin each side
      {0.1f, 28.f},                  // a speck: the smallest box
      {4.f, 2.f * (12.47f + 6.f)},
  };
  // A diameter of 10 has a radius of 5 x 6.235 = 31.18 pixels; with 6 of margin on both sides the
  // box is 74.36 across. A diameter of 0.1 would give only about 12.6, so the minimum of 28
  // applies.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.diameter);
    body->diameter = c.diameter;
    Frames(2);
    ASSERT_EQ(marker->GetMode(), FocusMarker::Mode::Brackets);
    const Rect box = marker->BracketRect();
    EXPECT_NEAR(box.width, c.side, 0.1f);
    EXPECT_NEAR(box.height, c.side, 0.1f);
    EXPECT_NEAR(box.Center().x, 640.f, 0.01f);
    EXPECT_NEAR(box.Center().y, 360.f, 0.01f);
    // Eight arms, all on the box's edges, none across its middle.
    const std::vector<Rect> arms = Shown();
    // Two arms for each corner of the box. The half pixel of slack below allows for rounding at
    // the edges.
    ASSERT_EQ(arms.size(), 8u);
    for (const Rect& a : arms) {
      EXPECT_GE(a.xMin(), box.xMin() - 0.5f);
      EXPECT_LE(a.xMax(), box.xMax() + 0.5f);
      EXPECT_GE(a.yMin(), box.yMin() - 0.5f);
      EXPECT_LE(a.yMax(), box.yMax() + 0.5f);
      EXPECT_FALSE(a.Contains(box.Center()));
    }
  }
}

// The arrow's centre is kept 24 pixels inside the screen: 1280 - 24 = 1256 at the right and 720 -
// 24 = 696 at the top. The last case lies 200 units behind the camera, where dividing by the
// negative depth would mirror it to the left, yet the arrow must still point right.
TEST_F(FocusMarkerTest, ABodyOffTheScreenIsPointedAtFromTheEdge) {
  body->diameter = 2.f;
  const struct {
    const char* name;
    Vec3 at;
    Vec2 arrow;  // where the arrow's centre is, screen pixels (inset 24)
  } cases[] = {
      {"far right", {5000.f, 0.f, 0.f}, {1256.f, 360.f}},
      {"far left", {-5000.f, 0.f, 0.f}, {24.f, 360.f}},
      {"high above", {0.f, 5000.f, 0.f}, {640.f, 696.f}},
      {"behind, to the right", {30.f, 0.f, -300.f}, {1256.f, 360.f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    body->GetObject()->SetPosition(c.at);
    Frames(1);
    ASSERT_EQ(marker->GetMode(), FocusMarker::Mode::Pointer);
    EXPECT_NEAR(marker->ArrowAt().x, c.arrow.x, 0.5f);
    EXPECT_NEAR(marker->ArrowAt().y, c.arrow.y, 0.5f);
    const std::vector<Rect> shown = Shown();
    ASSERT_EQ(shown.size(), 1u) << "the arrow alone";
    EXPECT_TRUE(shown[0].Contains(c.arrow));
    EXPECT_GE(shown[0].xMin(), 0.f);
    EXPECT_LE(shown[0].xMax(), 1280.f);
  }
}

TEST_F(FocusMarkerTest, HiddenWithTheControlsAndForABodyThatDied) {
  body->diameter = 4.f;
  body->body = scene->CreateObject("Sphere", body->GetObject());
  // The health sits on the sphere, not on the body's own object, so the body is still there and
  // still focused when the death flag is set below.
  ItemHealth* health = body->body->AddComponent<ItemHealth>();
  Frames(2);
  ASSERT_EQ(marker->GetMode(), FocusMarker::Mode::Brackets);
  controls->SetActive(false);  // the snapshot overlay's turn, and its pictures'
  Frames(1);
  EXPECT_EQ(marker->GetMode(), FocusMarker::Mode::Hidden);
  EXPECT_TRUE(Shown().empty());
  controls->SetActive(true);
  Frames(1);
  // The brackets are seen to return before the death is tried, so the empty result at the end can
  // come only from the death and not from the controls.
  EXPECT_EQ(Shown().size(), 8u);
  health->deathInAction = true;
  Frames(1);
  EXPECT_TRUE(Shown().empty()) << "no brackets round an explosion";
}

}  // namespace
}  // namespace sky
