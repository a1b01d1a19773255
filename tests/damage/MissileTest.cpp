/*
 * Flies single missiles without a launch pad and checks their idle state, ignition, homing,
 * lifetime, warhead and damage. A test spawns a copy of a template, often launches it at a body,
 * then steps a known number of frames and compares the result with values worked out from speed
 * and time. Frames steps a sixtieth of a second unless given another length, so 120 units a second
 * is 2 units a frame. The time scale is global, so the tests that change it set it back to 1. A
 * Ref turns false once its object is destroyed, which is how the tests see that something is gone.
 */
#include <cmath>
#include <string>

#include "damage/ItemContactDamager.h"
#include "damage/Missile.h"
#include "orbits/CelestialObject.h"
#include "orbits/SpinController.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/render/ParticleSystem.h"
#include "support/MissileTestFixture.h"

namespace sky {
namespace {

class Missiles : public test::MissileFixture {
 protected:
  // A body of its own (no controller needed) at `at`; a body places itself at its offset.
  CelestialObject* Body(Vec3 at) {
    Object* o = scene->CreateObject("Target");
    // The object is switched off while the component is added, so the component starts up only
    // after its offset is set. On an active object it could place itself by the default offset
    // first.
    o->SetActive(false);
    auto* co = o->AddComponent<CelestialObject>();
    co->positionalOffset = at;
    o->SetActive(true);
    return co;
  }
  static float Distance(const Missile* m, const CelestialObject* co) {
    return glm::length(m->GetObject()->Position() - co->GetObject()->Position());
  }
  static bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
};

TEST_F(Missiles, SetsItselfUpIdleWithItsOwnWarhead) {
  Missile* tpl = MissileTemplate("Missile", [](Missile& m) {
    m.warheadTemplateScale = 3.f;
    m.settings.spinningSpeed = 33.f;
    m.settings.maxLifeDuration = 12.f;
  });
  Missile* m = Spawn(*tpl, {0.f, 0.f, 0.f});
  ASSERT_NE(m, nullptr);
  Object* warhead = m->warhead.Get();
  ASSERT_NE(warhead, nullptr);
  EXPECT_EQ(warhead->name, "Dummy Warhead");
  EXPECT_EQ(warhead->Parent(), m->warheadLoadingPoint.Get());
  EXPECT_EQ(m->warheadLoadingPoint->Parent(), m->GetObject()) << "the copy's own loading point";
  EXPECT_EQ(warhead->LocalPosition(), Vec3(0.f));
  EXPECT_EQ(warhead->LocalScale(), Vec3(3.f));
  ASSERT_TRUE(m->missileSpinController);
  EXPECT_TRUE(m->missileSpinController->IsStopped());
  EXPECT_FLOAT_EQ(m->missileSpinController->rpm, 33.f);
  EXPECT_EQ(m->itemContactDamager.Get(), m->GetObject()->GetComponent<ItemContactDamager>());
  EXPECT_FLOAT_EQ(m->timer, 12.f);
  ASSERT_EQ(m->settings.rocketNozzles.size(), 1u);
  ParticleSystem* nozzle = m->settings.rocketNozzles[0].Get();
  ASSERT_NE(nozzle, nullptr);
  // The nozzle must belong to the spawned copy. If the reference still led to the template's
  // nozzle, ignition would light that one and leave this missile dark.
  EXPECT_TRUE(nozzle->GetObject()->IsChildOf(m->GetObject()));
  Frames(3);
  EXPECT_FALSE(nozzle->IsPlaying());
  EXPECT_TRUE(nozzle->Particles().empty());
  EXPECT_FALSE(m->launchingCO);
  EXPECT_EQ(m->GetObject()->Position(), Vec3(0.f)) << "an idle missile stays where it is";
}

TEST_F(Missiles, IgnitionSpinsTheLoadingPointAboutXAndLightsTheNozzles) {
  Missile* m = Spawn(*MissileTemplate("Missile", [](Missile& t) { t.warheadSpinningSpeed = 60.f; }), Vec3(0.f));
  // Ignition needs no body to fly to. The second call must find the spin already there, because
  // two spins on one point could add up to a full turn in the half second below.
  m->Ignite();
  m->Ignite();
  auto spins = m->warheadLoadingPoint->GetComponentsInChildren<SpinController>();
  ASSERT_EQ(spins.size(), 1u) << "a second ignition keeps one spin";
  EXPECT_EQ(spins[0]->axis, SpinController::Axis::X);
  EXPECT_TRUE(spins[0]->relativeToLocalSpace);
  EXPECT_FLOAT_EQ(spins[0]->rpm, 60.f);
  EXPECT_TRUE(m->settings.rocketNozzles[0]->IsPlaying());

  Object* point = m->warheadLoadingPoint.Get();
  const Vec3 up = point->Up();
  Frames(30);  // half a second at 60 rpm: half a turn
  EXPECT_NEAR(glm::dot(point->Up(), up), -1.f, 1e-3f);
  EXPECT_NEAR(glm::dot(point->Right(), m->GetObject()->Right()), 1.f, 1e-4f) << "turned about its own X";
}

TEST_F(Missiles, LaunchedItClosesInAtItsSpeedOnRealTimeAndFollowsTheBody) {
  struct Case {
    const char* name;
    float timeScale;
  };
  for (const Case& c : {Case{"running", 1.f}, Case{"paused", 0.f}}) {
    SCOPED_TRACE(c.name);
    CelestialObject* co = Body({100.f, 0.f, 0.f});
    Missile* m = Spawn(*MissileTemplate("Missile", [](Missile& t) { t.settings.initialSpeed = 120.f; }),
                       {100.f, 0.f, -1000.f});
    m->Launch(co);
    EXPECT_FLOAT_EQ(m->speed, 120.f);
    EXPECT_FALSE(m->missileSpinController->IsStopped());
    Time::SetTimeScale(c.timeScale);
    Frames(60);
    // Sixty frames of 2 units cover 120 of the 1000 units and leave 880. The paused case expects
    // the same, because flight ignores the time scale.
    EXPECT_NEAR(Distance(m, co), 880.f, 0.05f);
    EXPECT_NEAR(glm::dot(m->GetObject()->Forward(), VecForward), 1.f, 1e-5f) << "faces the body";
    EXPECT_NEAR(glm::dot(m->GetObject()->Up(), VecUp), 1.f, 1e-5f) << "upright";

    // The body moves sideways: the missile keeps closing in on where it is now.
    co->GetObject()->SetPosition({400.f, 0.f, 0.f});
    Frames(30);
    const Vec3 toBody = co->GetObject()->Position() - m->GetObject()->Position();
    // The missile has reached x = 100, z = -880, and the body is now 300 to the side, so they are
    // about 929.7 apart. The body then stands still, which makes the chase a straight line: 30
    // frames take off 60 and leave about 869.7.
    EXPECT_NEAR(glm::length(toBody), std::sqrt(300.f * 300.f + 880.f * 880.f) - 60.f, 0.05f);
    EXPECT_NEAR(glm::dot(m->GetObject()->Forward(), glm::normalize(toBody)), 1.f, 1e-5f);
    Time::SetTimeScale(1.f);
    Scene::Destroy(co->GetObject());
    Scene::Destroy(m->GetObject());
    Frames(1);
  }
}

TEST_F(Missiles, WithinOneStepOfTheCentreItStepsPastAndTurnsBack) {
  CelestialObject* co = Body(Vec3(0.f));
  // 120 units a second at 60 frames: 2 units a frame, from 0.5 short of the centre.
  Missile* m = Spawn(*MissileTemplate("Missile", [](Missile& t) { t.settings.initialSpeed = 120.f; }),
                     {0.f, 0.f, -0.5f});
  m->Launch(co);
  Frames(1);
  // The step is not shortened near the body, so -0.5 + 2 = 1.5. The missile turns before it moves
  // and therefore still faces along +z here. In the next frame the centre lies behind it, so it
  // turns round and ends at 1.5 - 2 = -0.5.
  EXPECT_NEAR(m->GetObject()->Position().z, 1.5f, 1e-5f) << "past the centre by the remainder";
  EXPECT_NEAR(m->GetObject()->Forward().z, 1.f, 1e-5f) << "still facing along its travel";
  Frames(1);
  EXPECT_NEAR(m->GetObject()->Position().z, -0.5f, 1e-5f);
  EXPECT_NEAR(m->GetObject()->Forward().z, -1.f, 1e-5f) << "turned back to the centre";
}

TEST_F(Missiles, ExactlyAtTheCentreItHoldsStillWithoutNaN) {
  CelestialObject* co = Body({5.f, 6.f, 7.f});
  Missile* m = Spawn(*MissileTemplate("Missile"), {5.f, 6.f, 7.f});
  const Quat before = m->GetObject()->Rotation();
  m->Launch(co);
  // The direction to the body is a zero vector here. Normalizing it would divide by zero and carry
  // NaN into the position and rotation, so this frame has to leave both as they are.
  Frames(1);
  EXPECT_TRUE(Finite(m->GetObject()->Position()));
  EXPECT_EQ(m->GetObject()->Position(), Vec3(5.f, 6.f, 7.f));
  EXPECT_EQ(m->GetObject()->Rotation(), before);
  // Once moved off the centre it homes again.
  m->GetObject()->SetPosition({5.f, 6.f, 17.f});
  Frames(1);
  // The missile starts 10 units from the centre and covers speed / 60 in one frame, straight
  // towards it. This formula holds while one step is shorter than 10 units.
  EXPECT_NEAR(Distance(m, co), 10.f - m->speed / 60.f, 1e-4f);
}

TEST_F(Missiles, LifetimeRunsOnRealTimeAndTakesTheWarheadAlong) {
  struct Case {
    const char* name;
    float timeScale;
    float lifetime;
    bool expires;
  };
  // A lifetime of zero or below means no limit. The paused row expires like the running one,
  // because the timer does not follow the time scale.
  const Case cases[] = {
      {"running", 1.f, 15.f, true},
      {"paused", 0.f, 15.f, true},
      {"unlimited", 1.f, 0.f, false},
      {"unlimited, negative", 1.f, -3.f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float lifetime = c.lifetime;
    Missile* m = Spawn(*MissileTemplate("Missile", [lifetime](Missile& t) { t.settings.maxLifeDuration = lifetime; }),
                       Vec3(0.f));
    // Handles are taken while the missile is alive, since m must not be used once the missile may
    // have expired.
    Ref<Object> missile = m->GetObject();
    Ref<Object> warhead = m->warhead;
    m->Launch(Body({0.f, 0.f, 1e9f}));
    Time::SetTimeScale(c.timeScale);
    // Quarter-second frames add up exactly: the timer reads 0 after 15 s and runs out below it
    // the frame after, and the missile goes the frame after that.
    Frames(61, 0.25f);
    EXPECT_TRUE(missile) << "alive through the frame its timer reaches 0";
    Frames(1, 0.25f);
    EXPECT_EQ(static_cast<bool>(missile), !c.expires);
    EXPECT_EQ(static_cast<bool>(warhead), !c.expires);
    Time::SetTimeScale(1.f);
    // An unlimited missile is still flying at this point and would otherwise go on through the
    // next case.
    if (missile) Scene::Destroy(missile.Get());
    Frames(1);
  }
}

TEST_F(Missiles, AWarheadMovedOffTheMissileStillGoesWithIt) {
  Missile* m = Spawn(*MissileTemplate("Missile"), Vec3(0.f));
  Ref<Object> warhead = m->warhead;
  // As a child the warhead would go with the missile anyway. At the top level of the scene it goes
  // only because the missile destroys the warhead it still refers to.
  warhead->SetParent(nullptr);
  Scene::Destroy(m->GetObject());
  Frames(1);
  EXPECT_FALSE(warhead);
}

TEST_F(Missiles, LoadingReplacesOnlyADifferentWarhead) {
  Missile* m = Spawn(*MissileTemplate("Missile"), Vec3(0.f));
  Ref<Object> own = m->warhead;
  m->LoadWarhead(nullptr);
  // If its own warhead were treated as a new one, loading would destroy the very object it had
  // just been given.
  m->LoadWarhead(own.Get());
  Frames(1);
  ASSERT_TRUE(own) << "neither nothing nor the same warhead replaces it";
  EXPECT_EQ(m->warhead.Get(), own.Get());

  Object* other = scene->Instantiate(*Warhead("Other Warhead"));
  // Loading resets the local position to zero but leaves the scale alone, so a caller that wants a
  // certain size has to set it.
  other->SetLocalScale(Vec3(4.f));
  m->LoadWarhead(other);
  Frames(1);
  EXPECT_FALSE(own) << "the one loaded before is destroyed";
  EXPECT_EQ(m->warhead.Get(), other);
  EXPECT_EQ(other->Parent(), m->warheadLoadingPoint.Get());
  EXPECT_EQ(other->LocalPosition(), Vec3(0.f));
  EXPECT_EQ(other->LocalScale(), Vec3(4.f)) << "loading keeps the scale given";
}

TEST_F(Missiles, SetDamageIgnoresNegativeValues) {
  Missile* m = Spawn(*MissileTemplate("Missile"), Vec3(0.f));
  struct Case {
    float value;
    float expected;
  };
  // The cases share one missile and run in order, so each starts from the damage left by the one
  // before. It begins at 7, zero is accepted, and -5 after 30 leaves 30.
  for (const Case& c : {Case{-1.f, 7.f}, Case{-0.001f, 7.f}, Case{0.f, 0.f}, Case{30.f, 30.f}, Case{-5.f, 30.f}}) {
    SCOPED_TRACE(c.value);
    m->SetDamage(c.value);
    EXPECT_FLOAT_EQ(m->itemContactDamager->damage, c.expected);
  }
}

TEST_F(Missiles, WhenItsBodyGoesItNeverReadsIt) {
  // The body's component alone goes: the missile flies straight on along its last heading.
  CelestialObject* co = Body({0.f, 0.f, 1000.f});
  Missile* m = Spawn(*MissileTemplate("Missile", [](Missile& t) { t.settings.initialSpeed = 60.f; }), Vec3(0.f));
  m->Launch(co);
  Frames(1);
  Scene::Destroy(co);
  Frames(60);
  EXPECT_FALSE(m->launchingCO);
  // At 1 unit a frame, one homing frame and 60 straight ones make 61, so losing the body does not
  // cost a single step.
  EXPECT_NEAR(m->GetObject()->Position().z, 61.f, 1e-3f);
  EXPECT_NEAR(m->GetObject()->Forward().z, 1.f, 1e-5f);

  // A missile hung under its body goes with it, warhead and all.
  CelestialObject* host = Body({0.f, 0.f, 500.f});
  // The host is both parent and target, the same arrangement a launch pad makes with the body in
  // focus.
  Missile* child = Spawn(*MissileTemplate("Missile"), Vec3(0.f), host->GetObject());
  Ref<Object> childObject = child->GetObject();
  Ref<Object> childWarhead = child->warhead;
  child->Launch(host);
  Frames(1);
  Scene::Destroy(host->GetObject());
  Frames(2);
  EXPECT_FALSE(childObject);
  EXPECT_FALSE(childWarhead);
}

}  // namespace
}  // namespace sky
