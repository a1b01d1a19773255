#include <string>
#include <utility>
#include <vector>

#include "followers/PeriodicCopyPosition.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "support/FollowerFixture.h"

namespace sky {
namespace {

using test::kPeriodCases;
using test::Near;
using test::PeriodCase;

class PeriodicCopyPositionTest : public test::FollowerFixture {};

TEST_F(PeriodicCopyPositionTest, PeriodicCopiesOncePerRealTimePeriod) {
  for (const PeriodCase& c : kPeriodCases) {
    SCOPED_TRACE(c.name);
    Time::Reset();
    Time::SetTimeScale(c.timeScale);
    Object* t = Target("t", {1, 2, 3});
    auto* pcp = Follower<PeriodicCopyPosition>([&](PeriodicCopyPosition& p) {
      p.updatePeriod = c.period;
      p.targetPosition = t;
    });
    EXPECT_EQ(MovedFrames(pcp->GetObject(), 12, c.dt), c.expected);
    Scene::Destroy(pcp->GetObject());
  }
}

TEST_F(PeriodicCopyPositionTest, PeriodicTracksAMovingTargetUntilPausedOrGone) {
  Object* t = Target("t", {0, 0, 0});
  auto* pcp = Follower<PeriodicCopyPosition>([&](PeriodicCopyPosition& p) {
    p.targetPosition = t;
    p.offset = {0, 0, 1};
  });
  Object* self = pcp->GetObject();
  for (int i = 1; i <= 3; ++i) {
    t->SetPosition({float(i), 0, 0});
    Frames(1);
    EXPECT_TRUE(Near(self->Position(), {float(i), 0, 1}));
  }
  pcp->Pause();
  t->SetPosition({50, 0, 0});
  Frames(3);
  EXPECT_TRUE(Near(self->Position(), {3, 0, 1}));
  pcp->Resume();
  Frames(1);
  EXPECT_TRUE(Near(self->Position(), {50, 0, 1}));

  Scene::Destroy(t);
  Frames(3);
  EXPECT_TRUE(Near(self->Position(), {50, 0, 1}));
  EXPECT_FALSE(pcp->targetPosition);

  // A new target picks up from there.
  pcp->SetTargetPosition(Target("next", {0, 9, 0}));
  Frames(1);
  EXPECT_TRUE(Near(self->Position(), {0, 9, 1}));
}

TEST_F(PeriodicCopyPositionTest, PeriodicForcedInitialUpdateCopiesAtCreation) {
  Object* t = Target("t", {3, 3, 3});
  auto* forced = Follower<PeriodicCopyPosition>([&](PeriodicCopyPosition& p) {
    p.targetPosition = t;
    p.forcedIniialUpdate = true;
  });
  EXPECT_TRUE(Near(forced->GetObject()->Position(), {3, 3.01f, 3}));
  auto* plain = Follower<PeriodicCopyPosition>([&](PeriodicCopyPosition& p) { p.targetPosition = t; });
  EXPECT_TRUE(Near(plain->GetObject()->Position(), {0, 0, 0}));
  auto* noTarget = Follower<PeriodicCopyPosition>([](PeriodicCopyPosition& p) { p.forcedIniialUpdate = true; });
  EXPECT_TRUE(Near(noTarget->GetObject()->Position(), {0, 0, 0}));
}

TEST_F(PeriodicCopyPositionTest, TemplateCopiesKeepTargetsOutsideTheTemplate) {
  Object* t = Target("t", {4, 0, 0});
  Object* tpl = scene->CreateTemplate("Tracker");
  auto* p = tpl->AddComponent<PeriodicCopyPosition>();
  p->targetPosition = t;
  p->forcedIniialUpdate = true;
  Object* copy = scene->Instantiate(*tpl);
  EXPECT_TRUE(Near(copy->Position(), {4, 0.01f, 0}));
}

}  // namespace
}  // namespace sky
