#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Object.h"
#include "platform/render/ParticleSystem.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

class RenderParticles : public test::SceneFixture {
 protected:
  ParticleSystem* Effect(bool loop, bool playOnAwake = true) {
    Object* tpl = scene->CreateTemplate("fx");
    auto* ps = tpl->AddComponent<ParticleSystem>();
    ps->duration = 1.f;
    ps->loop = loop;
    ps->playOnAwake = playOnAwake;
    ps->emissionRate = 10.f;
    ps->startLifetime = 0.5f;
    ps->startSpeed = 2.f;
    return scene->Instantiate(*tpl, Vec3(5, 0, 0), QuatIdentity())->GetComponent<ParticleSystem>();
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 100.f + 0.5f), 0.01f); }
};

TEST_F(RenderParticles, OneShotEmitsForItsDurationThenFadesOut) {
  ParticleSystem* ps = Effect(false);
  EXPECT_TRUE(ps->IsPlaying());
  Seconds(0.45f);
  EXPECT_NEAR(static_cast<int>(ps->Particles().size()), 4, 1);
  for (const auto& p : ps->Particles()) {
    EXPECT_LT(p.age, p.lifetime);
    // Emitted from the object along its forward cone, moving away from it.
    EXPECT_GT(glm::distance(p.position, Vec3(5, 0, 0)), 0.f);
  }
  Seconds(0.6f);
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_TRUE(ps->IsAlive());  // the last particles still fly
  Seconds(0.6f);
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_TRUE(ps->Particles().empty());
}

TEST_F(RenderParticles, LoopingRunsUntilStoppedAndPlayRestarts) {
  ParticleSystem* ps = Effect(true);
  Seconds(3.f);
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_NEAR(static_cast<int>(ps->Particles().size()), 5, 1);
  ps->Stop();
  Seconds(1.f);
  EXPECT_FALSE(ps->IsAlive());
  ps->Play();
  Seconds(0.2f);
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_FALSE(ps->Particles().empty());
  ps->Stop(true);
  EXPECT_TRUE(ps->Particles().empty());
}

TEST_F(RenderParticles, WaitsForPlayAndKeepsToItsLimit) {
  ParticleSystem* ps = Effect(true, false);
  Seconds(0.5f);
  EXPECT_FALSE(ps->IsAlive());
  ps->maxParticles = 3;
  ps->startLifetime = 100.f;
  ps->Play();
  Seconds(2.f);
  EXPECT_EQ(ps->Particles().size(), 3u);
}

TEST_F(RenderParticles, StandsStillWhileGameTimeIsStopped) {
  ParticleSystem* ps = Effect(true);
  Seconds(0.3f);
  auto before = ps->Particles();
  Time::SetTimeScale(0.f);
  Seconds(1.f);
  Time::SetTimeScale(1.f);
  ASSERT_EQ(ps->Particles().size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(ps->Particles()[i].position, before[i].position);
  // An effect on real time goes on through the pause.
  ps->unscaledTime = true;
  Time::SetTimeScale(0.f);
  Seconds(0.2f);
  Time::SetTimeScale(1.f);
  EXPECT_NE(ps->Particles()[0].position, before[0].position);
}

// The record keeps only age and lifetime: size and colour are worked out from them, from the
// start values at birth to the end values at death, whatever the lifetime.
TEST_F(RenderParticles, SizeAndColourFollowTheAge) {
  ParticleSystem* ps = Effect(true);
  ps->startSize = 2.f;
  ps->endSizeFactor = 3.f;
  ps->startColor = {1.f, 0.f, 0.f, 1.f};
  ps->endColor = {0.f, 0.f, 1.f, 0.f};
  struct Case {
    float age, lifetime;
    float size;
    Vec4 color;
  };
  const Case cases[] = {
      {0.f, 0.5f, 2.f, {1.f, 0.f, 0.f, 1.f}},
      {0.25f, 0.5f, 4.f, {0.5f, 0.f, 0.5f, 0.5f}},
      {4.f, 4.f, 6.f, {0.f, 0.f, 1.f, 0.f}},
      {9.f, 4.f, 6.f, {0.f, 0.f, 1.f, 0.f}},  // past its end: held at the end values
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    ParticleSystem::Particle p;
    p.age = c.age;
    p.lifetime = c.lifetime;
    EXPECT_FLOAT_EQ(ps->SizeOf(p), c.size);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(ps->ColorOf(p)[k], c.color[k], 1e-6f);
  }
}

// A tail: particles that never move are points left where the emitter was, kept oldest first in
// a ring that wraps in place, each dropped once its life is over.
TEST_F(RenderParticles, StillParticlesStayWhereTheyWereLeftInARingThatWrapsInPlace) {
  Object* emitter = scene->CreateObject("tail");
  auto* ps = emitter->AddComponent<ParticleSystem>();
  ps->startSpeed = 0.f;
  ps->emissionRate = 30.f;
  ps->startLifetime = 0.5f;
  ps->duration = 1.f;
  const ParticleSystem::Point* buffer = nullptr;
  for (int frame = 0; frame < 300; ++frame) {  // three seconds: the ring goes round several times
    emitter->SetPosition({static_cast<float>(frame), 0.f, 0.f});
    Frames(1, 0.01f);
    ASSERT_TRUE(ps->KeepsPoints());
    // The second run starts at the ring's own start: the same storage, frame after frame.
    const ParticleSystem::Point* start = ps->Points().second;
    if (frame == 60) buffer = start;
    if (frame > 60) {
      ASSERT_EQ(start, buffer) << "the ring was reallocated at frame " << frame;
    }
  }
  const std::vector<ParticleSystem::Particle> live = ps->Particles();
  EXPECT_NEAR(static_cast<int>(live.size()), 15, 1);
  for (std::size_t i = 0; i < live.size(); ++i) {
    EXPECT_LT(live[i].age, ps->startLifetime);
    if (i > 0) {
      EXPECT_LT(live[i].age, live[i - 1].age);  // oldest first
    }
    // Left on the path the emitter took, about 30 positions a second behind it, and never moved since.
    const float x = live[i].position.x;
    EXPECT_EQ(x, std::round(x));
    EXPECT_NEAR(299.f - x, live[i].age * 100.f, 1.5f);
  }
  // Given speed, the same particles fly on from where they are.
  ps->startSpeed = 2.f;
  Frames(1, 0.01f);
  EXPECT_FALSE(ps->KeepsPoints());
  EXPECT_GE(ps->Particles().size(), live.size() - 2);
  ps->Stop();
  Frames(60, 0.01f);
  EXPECT_FALSE(ps->IsAlive());
}

// Points are kept as steps from an origin of the ring's own: a tail that runs far, fast or long
// moves the origin, coarsens its steps or moves its time base, and every point must stay where it
// was left, within half a step, with its age, however far from the scene's origin the tail runs.
// The step is the finest power of two (1/64 at most) whose reach of 3/4 x 65 534 steps holds
// the tail's length along each axis.
TEST_F(RenderParticles, StillParticlesKeepTheirPlaceAndAgeWhereverAndHoweverLongTheTailRuns) {
  struct Case {
    const char* what;
    Vec3 start;
    Vec3 perFrame;  // the emitter's move each 0.01 s frame
    float lifetime;
    int frames;
  };
  const Case cases[] = {
      {"slow, near the origin", {3.f, -2.f, 1.f}, {0.25f, 0.f, -0.125f}, 0.5f, 200},
      {"slow, far out", {90000.f, -40000.f, 65000.f}, {0.5f, 0.3f, -0.2f}, 0.5f, 400},
      {"past the finest steps' reach", {0.f, 0.f, 0.f}, {40.f, -25.f, 10.f}, 2.5f, 600},
      {"a tail wider than the finest steps allow", {0.f, 0.f, 0.f}, {400.f, 0.f, 150.f}, 2.5f, 400},
      {"a long life on a long clock", {10.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, 30.f, 4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float length = std::max({std::abs(c.perFrame.x), std::abs(c.perFrame.y), std::abs(c.perFrame.z)}) *
                         std::min(c.lifetime * 100.f, static_cast<float>(c.frames));
    float step = 1.f / 64.f;
    while (0.75f * 65534.f * step < length) step *= 2.f;
    const float far = std::max({std::abs(c.start.x), std::abs(c.start.y), std::abs(c.start.z)});
    // Half a step on each axis, and what a float can tell apart out there.
    const float tolerance = std::sqrt(3.f) * step / 2.f + far * 2e-7f + 1e-5f;
    Object* emitter = scene->CreateObject("tail");
    auto* ps = emitter->AddComponent<ParticleSystem>();
    ps->startSpeed = 0.f;
    ps->emissionRate = 30.f;
    ps->startLifetime = c.lifetime;
    ps->maxParticles = 100000;
    std::vector<Vec3> path;
    for (int frame = 0; frame < c.frames; ++frame) {
      path.push_back(c.start + c.perFrame * static_cast<float>(frame));
      emitter->SetPosition(path.back());
      Frames(1, 0.01f);
    }
    ASSERT_TRUE(ps->KeepsPoints());
    const std::vector<ParticleSystem::Particle> live = ps->Particles();
    ASSERT_NEAR(static_cast<double>(live.size()), 30.0 * std::min(c.lifetime, c.frames * 0.01f), 2.0);
    for (std::size_t i = 0; i < live.size(); ++i) {
      // Born at the start of the frame it was left in: its age names that frame.
      const double born = ps->Clock() - live[i].age;
      const long frame = std::lround(born / 0.01);
      ASSERT_NEAR(born, frame * 0.01, 1e-3) << "particle " << i;
      ASSERT_GE(frame, 0);
      ASSERT_LT(frame, c.frames);
      EXPECT_LT(glm::distance(live[i].position, path[static_cast<std::size_t>(frame)]), tolerance)
          << "particle " << i << " of frame " << frame;
      if (i > 0) {
        EXPECT_LT(live[i].age, live[i - 1].age);
      }
    }
    emitter->GetComponent<ParticleSystem>()->Stop(true);
  }
}

}  // namespace
}  // namespace sky
