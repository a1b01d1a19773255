/*
 * Checks the ellipse arithmetic and the per-frame motion of an orbit. The first group needs no
 * scene: it sets diameters on a controller and reads the radii, focus offset, eccentricity and
 * speed factor derived from them. The second steps a scene in which a controller on a pivot moves
 * an item. A frame works out a step from RPM, time scale and speed factor, adds it to
 * currentCircularAngle and writes the item's local position and rotation. The first frame already
 * makes a step, so the tests configure an orbit before running it.
 */
#include <cmath>
#include <string>
#include <vector>

#include "orbits/EllipticSpinController.h"
#include "orbits/SpinController.h"
#include "platform/DevLog.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/VisibilitySystem.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

constexpr float kDt = 1.f / 60.f;

class OrbitMotion : public test::SceneFixture {
 protected:
  // A pivot with an orbit controller moving a child item.
  EllipticSpinController* MakeOrbit(float major, float minor, float rpm, Object** itemOut = nullptr) {
    Object* pivot = scene->CreateObject("pivot");
    Object* item = scene->CreateObject("item", pivot);
    auto* orbit = pivot->AddComponent<EllipticSpinController>();
    orbit->SetSpinningItem(item);
    // Either order will do, as the controller sorts the two diameters.
    orbit->SetDiameters(major, minor);
    orbit->SetRPM(rpm);
    if (itemOut) *itemOut = item;
    return orbit;
  }
};

TEST(OrbitEllipse, DiametersAreNormalisedAndDeriveRadiiFocusAndEccentricity) {
  struct Case {
    float majorIn, minorIn;
    float major, minor, a, b, c, e;
  };
  const float r21 = std::sqrt(21.f);
  // c is sqrt(a * a - b * b) and e is c / a: 10 by 8 has radii 5 and 4, so c = sqrt(25 - 16) = 3
  // and e = 3 / 5 = 0.6. For the zero ellipse that quotient would be 0 / 0, so e has to come out
  // as 0 by a separate rule.
  const std::vector<Case> cases = {
      {4, 10, 10, 4, 5, 2, r21, r21 / 5.f},  // swapped into order
      {10, 8, 10, 8, 5, 4, 3, 0.6f},
      {-10, -8, 10, 8, 5, 4, 3, 0.6f},  // signs dropped
      {6, 6, 6, 6, 3, 3, 0, 0},         // circle
      {0, 0, 0, 0, 0, 0, 0, 0},         // degenerate: no NaN
      {10, 0, 10, 0, 5, 0, 5, 1},       // a line through the focus
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.majorIn << " x " << k.minorIn);
    EllipticSpinController c;
    c.SetDiameters(k.majorIn, k.minorIn);
    EXPECT_FLOAT_EQ(c.GetMajorDiameter(), k.major);
    EXPECT_FLOAT_EQ(c.GetMinorDiameter(), k.minor);
    EXPECT_FLOAT_EQ(c.majorRadius, k.a);
    EXPECT_FLOAT_EQ(c.minorRadius, k.b);
    EXPECT_NEAR(c.focusMajorAxisOffset, k.c, 1e-5f);
    EXPECT_NEAR(c.GetEccentricity(), k.e, 1e-6f);
    EXPECT_TRUE(std::isfinite(c.EllipseAngularFactor(90.f, 0.f, 180.f)));
  }
  // One diameter at a time recomputes as well.
  EllipticSpinController c;
  c.SetMajorDiameter(10.f);
  c.SetMinorDiameter(8.f);
  EXPECT_NEAR(c.focusMajorAxisOffset, 3.f, 1e-5f);
  // Setting one diameter can change both: 12 exceeds the major 10, so the values trade places and
  // the setter's name no longer tells where its value ends up.
  c.SetMinorDiameter(12.f);  // now the larger one
  EXPECT_FLOAT_EQ(c.GetMajorDiameter(), 12.f);
  EXPECT_FLOAT_EQ(c.GetMinorDiameter(), 10.f);
}

TEST(OrbitEllipse, SpeedFactorFallsFromPeriapsisToApoapsis) {
  struct Case {
    float major, minor, theta, factor;
  };
  // The factor falls in a straight line from 1 + e to 1 - e with the distance d from the periapsis
  // in degrees: 1.6 - 1.2 * d / 180 for 10 by 8. Angles are folded first: 315 is 45 away, giving
  // 1.6 - 0.3 = 1.3, and 540 is 180 away, giving 0.4.
  const std::vector<Case> cases = {
      {10, 8, 0, 1.6f},    {10, 8, 90, 1.f},  {10, 8, 270, 1.f},  {10, 8, -270, 1.f}, {10, 8, 180, 0.4f},
      {10, 8, -180, 0.4f}, {10, 8, 45, 1.3f}, {10, 8, 360, 1.6f}, {10, 8, 540, 0.4f}, {10, 8, -90, 1.f},
      {10, 8, 315, 1.3f},  {6, 6, 0, 1.f},    {6, 6, 180, 1.f},   {0, 0, 0, 1.f},     {0, 0, 180, 1.f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.major << " x " << k.minor << " at " << k.theta);
    EllipticSpinController c;
    c.SetDiameters(k.major, k.minor);
    EXPECT_NEAR(c.EllipseAngularFactor(k.theta, 0.f, 180.f), k.factor, 1e-5f);
  }
}

TEST(OrbitEllipse, MinorDiameterFromFocusOffset) {
  struct Case {
    float major, offset, minor;
  };
  // The result is 2 * sqrt(a * a - c * c) with signs dropped: major 10 and offset 3 give 2 *
  // sqrt(25 - 9) = 8. Offset 6 would need the root of 25 - 36, so the value is held at 0.
  const std::vector<Case> cases = {
      {10, 3, 8},  {-10, 3, 8}, {10, -3, 8},
      {10, 0, 10}, {10, 5, 0},  {10, 6, 0},  // focus outside the ellipse: 0, not NaN
      {0, 1, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.major << " offset " << k.offset);
    const float m = EllipticSpinController::GetMinorDiameterFromOffset(k.major, k.offset);
    EXPECT_TRUE(std::isfinite(m));
    EXPECT_NEAR(m, k.minor, 1e-5f);
  }
}

// Angle steps per frame at 60 frames per second.
TEST_F(OrbitMotion, StepPerFrameFollowsRpmWithTheLowerLimit) {
  struct Case {
    const char* what;
    float major, minor, rpm, timeScale;
    float step;  // degrees per frame
  };
  // One rpm is 6 degrees per second, so 20 rpm gives 120 / 60 = 2 degrees a frame. At 0.5 rpm the
  // 0.05 falls below the floor of 0.1 and is raised to it. Zero rpm takes the floor with a minus
  // sign, and time scale 0 gives no step at all, floor or not.
  const std::vector<Case> cases = {
      {"circle at 20 rpm", 6, 6, 20, 1, 2.f},
      {"half speed", 6, 6, 20, 0.5f, 1.f},
      {"slow orbit held at the floor", 6, 6, 0.5f, 1, 0.1f},
      {"rpm 0 creeps backwards", 6, 6, 0, 1, -0.1f},
      {"negative rpm", 6, 6, -20, 1, -2.f},
      {"time scale 0 freezes", 6, 6, 20, 0, 0.f},
      {"degenerate orbit still turns", 0, 0, 20, 1, 2.f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Time::SetTimeScale(1.f);
    Object* item = nullptr;
    auto* orbit = MakeOrbit(k.major, k.minor, k.rpm, &item);
    Frames(1);  // the first frame starts and makes the first step
    // The scale changes after the start, so the frozen case is measured on an orbit already placed
    // on its ellipse.
    Time::SetTimeScale(k.timeScale);
    const float before = orbit->currentCircularAngle;
    const Vec3 posBefore = item->LocalPosition();
    const Quat rotBefore = item->LocalRotation();
    Frames(10);
    // Ten steps add up to 20 degrees at most, so no wrap at a full turn disturbs the difference.
    EXPECT_NEAR(orbit->currentCircularAngle - before, 10 * k.step, 1e-3f);
    // The item turns against its orbital step, keeping one face to the centre.
    EXPECT_LT(Angle(item->LocalRotation(), rotBefore * AngleAxis(-10 * k.step, VecUp)), 0.05f);
    if (k.timeScale == 0.f) {
      EXPECT_EQ(item->LocalPosition(), posBefore);
    }
    Scene::Destroy(orbit->GetObject());
  }
}

TEST_F(OrbitMotion, NegativeRpmKeepsTheAngleInTheNegativeTurn) {
  // At -90 rpm the nominal step is -9 degrees, scaled between -14.4 and -3.6 on this ellipse, so
  // 200 frames make more than four turns and cross the wrap several times.
  auto* orbit = MakeOrbit(10, 8, -90);
  for (int i = 0; i < 200; ++i) {
    Frames(1);
    ASSERT_LE(orbit->currentCircularAngle, 0.f);
    ASSERT_GT(orbit->currentCircularAngle, -360.f);
  }
}

TEST_F(OrbitMotion, ItemFollowsTheEllipseWithTheFocusAtThePivotAndHurriesNearIt) {
  Object* item = nullptr;
  auto* orbit = MakeOrbit(10, 8, 30, &item);
  orbit->GetObject()->SetLocalRotation(Euler(20.f, 35.f, 10.f));  // orientation must not matter locally
  EXPECT_EQ(item->LocalPosition(), Vec3(0.f));                    // at the origin until the first step
  Frames(1);
  // First placement at theta = s = 30 rpm * 6 * dt * 1.6.
  const float first = 30.f * 6.f * kDt * 1.6f;
  EXPECT_NEAR(orbit->currentCircularAngle, first, 1e-4f);
  // The ellipse's centre lies at x = -3. With a first step of 4.8 degrees x is 5 * cos(4.8) - 3,
  // about 1.98, just short of the periapsis at 2.
  EXPECT_NEAR(item->LocalPosition().x, 5.f * std::cos(first * Deg2Rad) - 3.f, 1e-4f);

  float minDist = 1e9f, maxDist = 0.f, nearStep = 0.f, farStep = 0.f;
  float prev = orbit->currentCircularAngle;
  for (int i = 0; i < 1200; ++i) {  // more than two revolutions
    Frames(1);
    const Vec3 p = item->LocalPosition();
    ASSERT_FLOAT_EQ(p.y, 0.f);
    // Shifting by the focus offset and dividing by the radii 5 and 4 maps the ellipse to the unit
    // circle, whose equation is tested next.
    const float ex = (p.x + 3.f) / 5.f, ez = p.z / 4.f;
    ASSERT_NEAR(ex * ex + ez * ez, 1.f, 1e-4f) << "frame " << i;
    // The world position agrees with the pivot's orientation.
    ASSERT_LT(glm::distance(item->Position(), orbit->GetObject()->Rotation() * p), 1e-4f);
    minDist = std::min(minDist, glm::length(p));
    maxDist = std::max(maxDist, glm::length(p));
    // Each step is the nominal 3 degrees scaled from 1.6 at the periapsis down to 0.4.
    const float step = std::fmod(orbit->currentCircularAngle - prev + 360.f, 360.f);
    // d is the distance from the periapsis folded to 0..180, so 350 becomes 10. It starts from the
    // angle before the step, because that is where the speed factor is taken.
    float d = std::fmod(prev + 360.f, 360.f);
    if (d > 180.f) d = 360.f - d;
    ASSERT_NEAR(step, 3.f * (1.6f - 1.2f * d / 180.f), 1e-3f) << "frame " << i;
    // Steps of at most 4.8 and about 1.2 degrees cannot jump over these windows, 6 and 4 degrees
    // wide, so both values get filled. A near step is at least 4.74 and a far one at most 1.24;
    // 3.5 * 1.24 = 4.34 leaves a margin for the last check.
    if (d < 3.f) nearStep = step;
    if (d > 178.f) farStep = step;
    prev = orbit->currentCircularAngle;
  }
  EXPECT_NEAR(minDist, 2.f, 0.01f);  // periapsis a - c
  EXPECT_NEAR(maxDist, 8.f, 0.01f);  // apoapsis a + c
  EXPECT_GT(nearStep, 3.5f * farStep);
}

TEST_F(OrbitMotion, DegenerateOrbitsStayFinite) {
  struct Case {
    const char* what;
    float major, minor;
    Vec3 rest;  // where the item stays, or NaN components when it moves
  };
  for (const Case& k : std::vector<Case>{{"major 0 keeps the item at the focus", 0, 0, Vec3(0.f)},
                                         {"minor 0 runs on a line", 10, 0, Vec3(NAN)}}) {
    SCOPED_TRACE(k.what);
    Object* item = nullptr;
    auto* orbit = MakeOrbit(k.major, k.minor, 10, &item);
    for (int i = 0; i < 300; ++i) {
      Frames(1);
      const Vec3 p = item->LocalPosition();
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
      const Quat q = item->LocalRotation();
      ASSERT_TRUE(std::isfinite(q.w) && std::isfinite(q.x));
      // NaN marks the moving case and has to be asked for with isnan, because it compares unequal
      // even to itself.
      if (!std::isnan(k.rest.x)) {
        ASSERT_EQ(p, k.rest);
      }
      ASSERT_TRUE(std::isfinite(orbit->currentCircularAngle));
    }
    Scene::Destroy(orbit->GetObject());
  }
}

// Values a float holds but whose step or position does not fit one: the item keeps its last
// finite pose instead of taking NaN, and one line says which body.
TEST_F(OrbitMotion, AStepPastAFloatLeavesTheItemWhereItWas) {
  struct Case {
    const char* what;
    float major, minor, rpm;
  };
  // 3.4e38 still fits a float, whose largest value is about 3.403e38, but multiplied by the 6
  // degrees per second of one rpm it does not.
  for (const Case& k : std::vector<Case>{{"a rate near a float's largest", 10, 8, 3.4e38f},
                                         {"an infinite ellipse", INFINITY, 8, 10},
                                         {"an infinite rate", 10, 8, INFINITY}}) {
    SCOPED_TRACE(k.what);
    // Clearing per case ties the one expected line to this orbit.
    DevLog::Clear();
    Object* item = nullptr;
    auto* orbit = MakeOrbit(k.major, k.minor, k.rpm, &item);
    // A pose away from zero shows that the item is left alone, not put back at the pivot.
    item->SetLocalPosition(Vec3(1.f, 2.f, 3.f));
    const float angle = orbit->currentCircularAngle;
    Frames(3);
    EXPECT_EQ(item->LocalPosition(), Vec3(1.f, 2.f, 3.f));
    const Quat q = item->LocalRotation();
    EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
    EXPECT_EQ(orbit->currentCircularAngle, angle);
    // Three frames but one line: the message must not repeat per frame.
    EXPECT_EQ(DevLog::Lines(),
              (std::vector<std::string>{"Orbit of 'item' does not give a finite position; the body stays put"}));
    Scene::Destroy(orbit->GetObject());
  }
}

TEST_F(OrbitMotion, StopHoldsTheItemAndTheFirstFrameClearsAnEarlyStop) {
  Object* item = nullptr;
  auto* orbit = MakeOrbit(10, 8, 20, &item);
  orbit->Stop();  // before the first frame: overridden
  Frames(1);
  EXPECT_FALSE(orbit->IsStopped());
  EXPECT_NE(item->LocalPosition(), Vec3(0.f));
  orbit->Stop();
  const Vec3 held = item->LocalPosition();
  Frames(5);
  EXPECT_EQ(item->LocalPosition(), held);
  orbit->Resume();
  Frames(1);
  EXPECT_NE(item->LocalPosition(), held);
  // Stopping again gives Reset something to lift, as the orbit was running after Resume.
  orbit->Stop();
  orbit->Reset();
  EXPECT_FALSE(orbit->IsStopped());
}

TEST_F(OrbitMotion, ItemIsResolvedFromObjectPathOrSelf) {
  struct Case {
    const char* what;
    bool setObject;
    const char* path;
    const char* moves;  // name of the object that moves; "" when none does
  };
  // The object is tried first, then the path, then the pivot itself. A path that finds nothing
  // does not fall through to the pivot, so a mistyped one shows as an orbit that stands still.
  const std::vector<Case> cases = {
      {"object wins over path", true, "arm/tip", "item"},
      {"path below the pivot", false, "arm/tip", "tip"},
      {"missing path moves nothing", false, "arm/none", ""},
      {"nothing given moves the pivot itself", false, "", "pivot"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Object* pivot = scene->CreateObject("pivot");
    Object* item = scene->CreateObject("item", pivot);
    Object* tip = scene->CreateObject("tip", scene->CreateObject("arm", pivot));
    auto* orbit = pivot->AddComponent<EllipticSpinController>();
    orbit->SetDiameters(10, 8);
    orbit->spinningItemPath = k.path;
    if (k.setObject) orbit->SetSpinningItem(item);
    Frames(3);
    for (Object* o : {pivot, item, tip}) {
      // The three objects start at local zero, and no point of a 10 by 8 ellipse is nearer than 2
      // to its focus, so a non-zero position reliably tells what moved.
      const bool moved = o->LocalPosition() != Vec3(0.f);
      // An empty string matches none of the three names, so in the missing-path case they must all
      // stay still.
      EXPECT_EQ(moved, o->name == k.moves) << o->name;
    }
    Scene::Destroy(pivot);
    Frames(1);
  }
}

// The step writes the item's pose by its slot: once the item is gone, an object that takes the
// slot over must stay put, and an item set afresh is the one that moves.
TEST_F(OrbitMotion, AnItemGoneOrReplacedTakesTheStepAlong) {
  Object* item = nullptr;
  auto* orbit = MakeOrbit(10, 8, 20, &item);
  // Two frames make the orbit write through the item's slot before the item is taken away.
  Frames(2);
  const PoseStore::Slot old = item->PoseSlot();
  scene->DestroyImmediate(item);
  std::vector<Object*> made;
  // Objects are created until one receives the freed slot; the bound of 100000 ends the search if
  // none does.
  while (made.empty() || (made.back()->PoseSlot() != old && made.size() < 100000))
    made.push_back(scene->CreateObject("newcomer", orbit->GetObject()));
  // Without a reused slot the checks that follow would prove nothing.
  ASSERT_EQ(made.back()->PoseSlot(), old);
  Frames(3);
  for (Object* o : made) ASSERT_EQ(o->LocalPosition(), Vec3(0.f));

  Object* second = scene->CreateObject("second", orbit->GetObject());
  // The reference is assigned directly, not through SetSpinningItem, so the controller has to
  // notice the new item by itself when it steps.
  orbit->spinningItemXform = second;
  Frames(2);
  EXPECT_NE(second->LocalPosition(), Vec3(0.f));
  EXPECT_NE(second->LocalRotation(), QuatIdentity());
  // Checked again, because setting a new item must not bring the old slot back into use.
  for (Object* o : made) ASSERT_EQ(o->LocalPosition(), Vec3(0.f));
}

}  // namespace
}  // namespace sky
