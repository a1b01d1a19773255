/*
 * Checks which orbit paths exist, where they lie and how they are coloured by reading the loops
 * that OrbitPaths puts into its LineBatch, with no window or pixels involved. Each test builds a
 * small system of host and orbiting bodies, runs frames so that the components update, and then
 * looks up a body's loop through its parent object. Stored preferences are shared static state, so
 * the fixture points them at a temporary file and wipes them afterwards. Bodies present from the
 * start are joined with AddSibling, while those that arrive after frames have run use
 * AttachSibling.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "damage/ItemHealth.h"
#include "hud/OrbitPaths.h"
#include "orbits/CelestialObject.h"
#include "orbits/EllipticSpinController.h"
#include "platform/Object.h"
#include "platform/Prefs.h"
#include "platform/Scene.h"
#include "platform/render/LineBatch.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"
#include "support/TempDir.h"

namespace sky {
namespace {

// Distance from p to the loop as the renderer draws it: LineBatch::kSegments straight pieces.
float DistanceToDrawnLoop(const LineBatch::Loop& loop, Vec3 p) {
  float best = 1e30f;
  for (int i = 0; i < LineBatch::kSegments; ++i) {
    const float t0 = 6.2831853f * static_cast<float>(i) / LineBatch::kSegments;
    // For the last piece i + 1 equals kSegments, so t1 is a full turn and the loop closes.
    const float t1 = 6.2831853f * static_cast<float>(i + 1) / LineBatch::kSegments;
    Vec3 a = LineBatch::PointOf(loop, t0), b = LineBatch::PointOf(loop, t1);
    Vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // `u` is how far along the piece the nearest point lies, held to 0..1 so that it stays between
    // the two ends. A loop of radius 0 has pieces of no length; `u` is then 0, which avoids
    // dividing by zero and measures to the point itself.
    float u = len2 > 0.f ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    best = std::min(best, glm::length(a + ab * u - p));
  }
  return best;
}

class OrbitPathsTest : public test::SceneFixture {
 protected:
  void SetUp() override {
    dir = test::UniqueTempDir("orbit-paths");
    Prefs::Load((dir / "prefs.json").string());
    scene->AddSystem(&render);
  }
  void TearDown() override {
    // Clears the values held in memory too, so that a hidden-paths choice from one test does not
    // carry over into the next.
    Prefs::DeleteAll();
    std::filesystem::remove_all(dir);
  }

  // Makes a body that orbits nothing yet: the caller sets the orbit fields and then joins it to a
  // host. A null parent puts it at the top of the scene.
  CelestialObject* Body(Object* parent, const std::string& name, float diameter = 1.f) {
    Object* o = scene->CreateObject(name, parent);
    auto* co = o->AddComponent<CelestialObject>();
    co->diameter = diameter;
    return co;
  }
  OrbitPaths* Paths() {
    Object* o = scene->CreateObject("Orbit Paths");
    // The LineBatch goes on first, since OrbitPaths has its `lines` without any test assigning
    // them.
    o->AddComponent<LineBatch>();
    return o->AddComponent<OrbitPaths>();
  }
  // A loop is matched by its frame being the body's parent, which tells bodies apart only while
  // each orbit has a parent object of its own. Returns null when the body has no path. The pointer
  // leads into the `loops` vector, so look it up again after running frames.
  const LineBatch::Loop* LoopOf(OrbitPaths* paths, const Object* body) {
    for (const LineBatch::Loop& loop : paths->lines->loops)
      if (loop.frame.Get() == body->Parent()) return &loop;
    return nullptr;
  }

  std::filesystem::path dir;
  RenderSystem render;
};

TEST_F(OrbitPathsTest, EveryBodySitsOnItsLineFrameAfterFrame) {
  struct Case {
    const char* name;
    float major, minor, focusOffset, rpm;
    Vec3 inclination;
  };
  const Case cases[] = {
      {"circle", 40.f, 0.f, 0.f, 10.f, {0.f, 0.f, 0.f}},
      {"eccentric by minor", 100.f, 60.f, 0.f, 25.f, {0.f, 0.f, 0.f}},
      {"eccentric by focus offset", 80.f, 0.f, 30.f, -15.f, {0.f, 0.f, 0.f}},
      {"tilted pivot", 60.f, 50.f, 0.f, 40.f, {35.f, 120.f, 28.f}},
      {"major diameter 0", 0.f, 0.f, 0.f, 0.f, {10.f, 20.f, 30.f}},
  };
  Object* galaxy = scene->CreateObject("Galaxy");
  // Away from the origin, so a loop placed without its frame's world position would miss the body
  // by hundreds of units.
  galaxy->SetPosition({500.f, -200.f, 300.f});
  CelestialObject* host = Body(galaxy, "Host", 8.f);
  std::vector<CelestialObject*> bodies;
  for (const Case& c : cases) {
    CelestialObject* co = Body(host->GetObject(), c.name);
    co->orbitalMajorDiameter = c.major;
    co->orbitalMinorDiameter = c.minor;
    co->orbitalMajorAxisFocusOffset = c.focusOffset;
    co->orbitalPeriod = c.rpm;
    co->orbitalInclination = c.inclination;
    host->AddSibling(co);
    bodies.push_back(co);
  }
  // A moon on a tilted eccentric orbit round the tilted planet: its frame moves every frame.
  CelestialObject* moon = Body(bodies[3]->GetObject(), "Moon");
  moon->orbitalMajorDiameter = 12.f;
  moon->orbitalMinorDiameter = 9.f;
  moon->orbitalPeriod = 90.f;
  moon->orbitalInclination = {0.f, 45.f, 60.f};
  bodies[3]->AddSibling(moon);
  bodies.push_back(moon);
  host->GetObject()->SetLocalRotation(Euler(10.f, 30.f, 5.f));  // the host's own turn carries the pivots

  OrbitPaths* paths = Paths();
  for (int frame = 1; frame <= 240; ++frame) {
    Frames(1);
    // Samples frames 37, 74, 111, 148, 185 and 222, which catches the bodies at varied places on
    // their orbits without checking all 240 frames.
    if (frame % 37 != 0) continue;
    // Five table bodies and the moon make six loops. The body with major diameter 0 has one as
    // well, while the host has none.
    ASSERT_EQ(paths->lines->loops.size(), bodies.size());
    for (CelestialObject* co : bodies) {
      SCOPED_TRACE(co->GetObject()->name + " at frame " + std::to_string(frame));
      const LineBatch::Loop* loop = LoopOf(paths, co->GetObject());
      ASSERT_NE(loop, nullptr);
      const float a = std::max(loop->radii.x, 0.f);
      // The drawn chords stray from the ellipse by under 0.1 % of its size.
      EXPECT_LE(DistanceToDrawnLoop(*loop, co->GetObject()->Position()), 1e-3f * a + 1e-3f);
    }
  }
}

TEST_F(OrbitPathsTest, DestroyedBodysPathGoesAndANewOrbitAppears) {
  CelestialObject* host = Body(nullptr, "Host", 8.f);
  CelestialObject* a = Body(host->GetObject(), "A");
  a->orbitalMajorDiameter = 30.f;
  CelestialObject* b = Body(host->GetObject(), "B");
  b->orbitalMajorDiameter = 50.f;
  host->AddSibling(a);
  host->AddSibling(b);
  OrbitPaths* paths = Paths();
  Frames(2);
  ASSERT_EQ(paths->lines->loops.size(), 2u);

  scene->Destroy(a->GetObject());
  // One frame is enough for the path to go; nothing tells OrbitPaths about the destruction
  // directly.
  Frames(1);
  ASSERT_EQ(paths->lines->loops.size(), 1u);
  EXPECT_NE(LoopOf(paths, b->GetObject()), nullptr);

  CelestialObject* late = Body(nullptr, "Late");
  late->orbitalMajorDiameter = 70.f;
  // Lets the new body live through a frame on its own before it joins, as a body made in mid-game
  // would.
  Frames(1);
  host->AttachSibling(late);
  Frames(2);
  ASSERT_EQ(paths->lines->loops.size(), 2u);
  EXPECT_NE(LoopOf(paths, late->GetObject()), nullptr);
}

TEST_F(OrbitPathsTest, ABodyThatDiesTakesItsPathAtOnceWhileItsWreckStillShows) {
  CelestialObject* host = Body(nullptr, "Host", 8.f);
  CelestialObject* a = Body(host->GetObject(), "A");
  a->orbitalMajorDiameter = 30.f;
  CelestialObject* b = Body(host->GetObject(), "B");
  b->orbitalMajorDiameter = 50.f;
  for (CelestialObject* co : {a, b}) {
    // The health sits on a separate sphere below the body, so the sphere can be dying while the
    // orbiting object itself is untouched.
    co->body = scene->CreateObject("Sphere", co->GetObject());
    co->body->AddComponent<ItemHealth>();
    host->AddSibling(co);
  }
  OrbitPaths* paths = Paths();
  Frames(2);
  ASSERT_EQ(paths->lines->loops.size(), 2u);
  a->body->GetComponent<ItemHealth>()->deathInAction = true;  // exploding; the sphere goes later
  Frames(1);
  ASSERT_EQ(paths->lines->loops.size(), 1u);
  EXPECT_NE(LoopOf(paths, b->GetObject()), nullptr);
  // The sphere still exists, so the path went because of the death flag and not because an object
  // was destroyed.
  EXPECT_NE(a->body.Get(), nullptr);
}

TEST_F(OrbitPathsTest, SatellitePathsShowOnlyBelowTheLimit) {
  CelestialObject* host = Body(nullptr, "Host", 8.f);
  CelestialObject* planet = Body(host->GetObject(), "Planet");
  planet->orbitalMajorDiameter = 100.f;
  host->AddSibling(planet);
  OrbitPaths* paths = Paths();
  // Paths show while the count is below this number, so two satellites pass and the third hides
  // the paths of all three.
  paths->satellitePathLimit = 3;
  Frames(2);
  auto deploy = [&] {
    CelestialObject* s = Body(nullptr, "Satellite");
    // The tag is set before the satellite is attached, so it already counts as one in the first
    // frame on its orbit.
    s->GetObject()->tag = "Satellite";
    s->orbitalMajorDiameter = 20.f;
    Frames(1);
    planet->AttachSibling(s);
    Frames(1);
  };
  deploy();
  deploy();
  EXPECT_EQ(paths->lines->loops.size(), 3u) << "two satellites, below the limit of three";
  deploy();
  EXPECT_EQ(paths->lines->loops.size(), 1u) << "three satellites: only the planet's path";
}

// Whether an orbit carries a satellite is kept from frame to frame: satellites that die, bodies
// made in their handles' slots and a new satellite tag must each still count as they are now.
TEST_F(OrbitPathsTest, SatelliteCountFollowsDeathsReusedSlotsAndTheTag) {
  CelestialObject* host = Body(nullptr, "Host", 8.f);
  CelestialObject* planet = Body(host->GetObject(), "Planet");
  planet->orbitalMajorDiameter = 100.f;
  host->AddSibling(planet);
  OrbitPaths* paths = Paths();
  paths->satellitePathLimit = 3;
  Frames(2);
  auto deploy = [&](const char* tag) {
    CelestialObject* s = Body(nullptr, tag);
    s->GetObject()->tag = tag;
    s->orbitalMajorDiameter = 20.f;
    Frames(1);
    planet->AttachSibling(s);
    Frames(1);
    return s->GetObject();
  };
  auto colorOf = [&](const Object* body) {
    const LineBatch::Loop* loop = LoopOf(paths, body);
    // No real colour has negative channels, so a body without a path cannot match either expected
    // colour by accident.
    return loop ? loop->color : Vec4(-1.f);
  };
  std::vector<Object*> satellites;
  for (int i = 0; i < 3; ++i) satellites.push_back(deploy("Satellite"));
  ASSERT_EQ(paths->lines->loops.size(), 1u) << "three satellites: only the planet's path";

  // satellites[0] must not be used after this; the checks below read satellites[1] and later ones.
  scene->Destroy(satellites[0]);
  Frames(1);
  EXPECT_EQ(paths->lines->loops.size(), 3u) << "two left, below the limit again";

  Object* probe = deploy("Probe");  // likely in the dead satellite's handle slot
  // The planet, the two remaining satellites and the probe.
  EXPECT_EQ(paths->lines->loops.size(), 4u);
  EXPECT_EQ(colorOf(probe), paths->pathColor) << "a probe is not a satellite";
  EXPECT_EQ(colorOf(satellites[1]), paths->satelliteColor);

  Object* more = deploy("Satellite");
  EXPECT_EQ(paths->lines->loops.size(), 2u) << "three satellites again: the planet and the probe";
  EXPECT_EQ(colorOf(probe), paths->pathColor);

  // Changes the tag with no body added or removed, so a result remembered per body has to be
  // worked out again. The one probe is now the only satellite; the planet, the two older
  // satellites and `more` are plain, which gives 1 + 4 = 5 paths.
  paths->satelliteTag = "Probe";
  Frames(1);
  EXPECT_EQ(paths->lines->loops.size(), 5u) << "one probe is below the limit, and satellites are plain bodies now";
  EXPECT_EQ(colorOf(probe), paths->satelliteColor);
  EXPECT_EQ(colorOf(more), paths->pathColor);
}

TEST_F(OrbitPathsTest, ToggleHidesThePathsAndTheChoiceOutlivesTheRun) {
  CelestialObject* host = Body(nullptr, "Host", 8.f);
  CelestialObject* planet = Body(host->GetObject(), "Planet");
  planet->orbitalMajorDiameter = 100.f;
  host->AddSibling(planet);
  OrbitPaths* paths = Paths();
  Frames(2);
  EXPECT_TRUE(paths->IsShown()) << "on at the start";
  ASSERT_EQ(paths->lines->loops.size(), 1u);

  paths->Toggle();
  Frames(1);
  EXPECT_TRUE(paths->lines->loops.empty());

  // A later run reads the stored choice.
  Prefs::Load((dir / "prefs.json").string());
  // Reading the file again shows that the toggle wrote to disk and not just to memory. The
  // fallback of -1 keeps a missing key apart from a stored 0.
  EXPECT_EQ(Prefs::GetFloat(OrbitPaths::PREFS_KEY, -1.f), 0.f);
  // Stands in for the next run: a fresh component with its own LineBatch, which has only the
  // stored value to go by.
  OrbitPaths* next = Paths();
  Frames(1);
  EXPECT_FALSE(next->IsShown());
  EXPECT_TRUE(next->lines->loops.empty());
  next->Toggle();
  Frames(1);
  EXPECT_EQ(next->lines->loops.size(), 1u);
  Prefs::Load((dir / "prefs.json").string());
  EXPECT_EQ(Prefs::GetFloat(OrbitPaths::PREFS_KEY, -1.f), 1.f);
}

// The switch's caption keeps its key and says what the stored choice is from the start, then
// follows each press.
TEST_F(OrbitPathsTest, TheSwitchCaptionSaysWhetherThePathsShow) {
  Prefs::SetFloat(OrbitPaths::PREFS_KEY, 0.f);
  auto* caption = scene->CreateObject("Caption")->AddComponent<Text>();
  // Deliberately the opposite of the stored 0, so the first check passes only if the start-up
  // rewrites the caption.
  caption->text = "[O]  Orbits: on";
  OrbitPaths* paths = nullptr;
  {
    // The caption has to be assigned while the hold is in scope, so that it is in place when the
    // held start-up runs at the closing brace. No frame runs before the check that follows.
    Scene::AwakeHold hold(*scene);
    paths = Paths();
    paths->caption = caption;
  }
  EXPECT_EQ(caption->text, "[O]  Orbits: off");
  paths->ToggleShown();
  EXPECT_TRUE(paths->IsShown());
  EXPECT_EQ(caption->text, "[O]  Orbits: on");
  paths->ToggleShown();
  EXPECT_EQ(caption->text, "[O]  Orbits: off");
}

}  // namespace
}  // namespace sky
