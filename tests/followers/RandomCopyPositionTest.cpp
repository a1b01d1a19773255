#include <string>
#include <utility>
#include <vector>

#include "followers/RandomCopyPosition.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "support/FollowerFixture.h"

namespace sky {
namespace {

using test::kPeriodCases;
using test::Near;
using test::PeriodCase;

class RandomCopyPositionTest : public test::FollowerFixture {};

TEST_F(RandomCopyPositionTest, RandomJumpsOncePerRealTimePeriod) {
  for (const PeriodCase& c : kPeriodCases) {
    SCOPED_TRACE(c.name);
    Time::Reset();
    Time::SetTimeScale(c.timeScale);
    Object* a = Target("a", {10, 0, 0});
    Object* b = Target("b", {0, 10, 0});
    auto* rcp = Follower<RandomCopyPosition>([&](RandomCopyPosition& r) {
      r.updatePeriod = c.period;
      r.AddTargetPosition(a);
      r.AddTargetPosition(b);
    });
    EXPECT_EQ(MovedFrames(rcp->GetObject(), 12, c.dt), c.expected);
    Scene::Destroy(rcp->GetObject());
  }
}

TEST_F(RandomCopyPositionTest, RandomLandsOnATargetPlusOffsetAndNeverCopiesRotation) {
  Object* a = Target("a", {10, 0, 0});
  Object* b = Target("b", {0, 10, 0});
  a->SetRotation(Euler(0, 90, 0));
  auto* rcp = Follower<RandomCopyPosition>([&](RandomCopyPosition& r) {
    r.updatePeriod = 0.f;
    r.offset = {0, 1, 0};
    r.targetPositions = {a, b};
  });
  bool sawA = false, sawB = false;
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    Vec3 p = rcp->GetObject()->Position();
    ASSERT_TRUE(Near(p, {10, 1, 0}) || Near(p, {0, 11, 0})) << p.x << "," << p.y << "," << p.z;
    sawA |= Near(p, {10, 1, 0});
    sawB |= Near(p, {0, 11, 0});
    EXPECT_NEAR(glm::angle(rcp->GetObject()->Rotation()), 0.f, 1e-4f);
  }
  EXPECT_TRUE(sawA && sawB);
}

TEST_F(RandomCopyPositionTest, RandomPauseResumeAndForceUpdate) {
  Object* a = Target("a", {5, 0, 0});
  auto* rcp = Follower<RandomCopyPosition>([&](RandomCopyPosition& r) {
    r.updatePeriod = 100.f;
    r.AddTargetPosition(a);
  });
  Object* self = rcp->GetObject();
  EXPECT_EQ(MovedFrames(self, 3, 0.1f), (std::vector<int>{1}));

  // Mid-period a forced update jumps on the next frame only.
  rcp->ForceUpdate();
  EXPECT_EQ(MovedFrames(self, 3, 0.1f), (std::vector<int>{1}));

  // Paused, not even a forced update moves it; the period does not run on either.
  rcp->Pause();
  rcp->ForceUpdate();
  float timerBefore = rcp->timer;
  EXPECT_TRUE(MovedFrames(self, 5, 0.1f).empty());
  EXPECT_EQ(rcp->timer, timerBefore);
  rcp->Resume();
  EXPECT_EQ(MovedFrames(self, 2, 0.1f), (std::vector<int>{1}));
}

TEST_F(RandomCopyPositionTest, RandomWithNoUsableTargetRetriesEveryFrame) {
  Object* gone = Target("gone", {1, 1, 1});
  Ref<Object> goneRef = gone;
  Scene::Destroy(gone);
  Frames(1);
  auto* rcp = Follower<RandomCopyPosition>([&](RandomCopyPosition& r) {
    r.updatePeriod = 100.f;
    r.targetPositions.push_back(goneRef);
  });
  EXPECT_TRUE(MovedFrames(rcp->GetObject(), 4, 0.1f).empty());
  EXPECT_FALSE(rcp->updatedPosition);
  // Still inside the long period, the pending jump lands as soon as the entry is usable.
  rcp->targetPositions[0] = Target("back", {2, 2, 2});
  Frames(1, 0.1f);
  EXPECT_TRUE(Near(rcp->GetObject()->Position(), {2, 2.01f, 2}));

  auto* empty = Follower<RandomCopyPosition>([](RandomCopyPosition& r) { r.updatePeriod = 0.f; });
  EXPECT_TRUE(MovedFrames(empty->GetObject(), 3, 0.1f).empty());
}

struct SavedCase {
  const char* name;
  std::vector<std::pair<std::string, float>> stored;
  bool useSavedPosition;
  bool forced;
  Vec3 expectedPosition;  // right after creation
  Vec3 expectedEuler;     // world rotation right after creation
};

TEST_F(RandomCopyPositionTest, RandomHandOverFromStoredPreferences) {
  const Vec3 target{7, 0, 0};
  const Vec3 onTarget = target + Vec3(0, 0.01f, 0);
  const std::vector<std::pair<std::string, float>> all = {{"TRANSITION_POS_X", 1.f},  {"TRANSITION_POS_Y", 2.f},
                                                          {"TRANSITION_POS_Z", 3.f},  {"TRANSITION_ROT_X", 0.f},
                                                          {"TRANSITION_ROT_Y", 90.f}, {"TRANSITION_ROT_Z", 0.f}};
  const std::vector<SavedCase> cases = {
      {"nothing stored: jumps to a target", {}, true, true, onTarget, {0, 0, 0}},
      {"position and rotation stored", all, true, true, {1, 2, 3}, {0, 90, 0}},
      {"position only: rotation untouched",
       {{"TRANSITION_POS_X", 1.f}, {"TRANSITION_POS_Y", 2.f}, {"TRANSITION_POS_Z", 3.f}, {"TRANSITION_ROT_Y", 90.f}},
       true,
       true,
       {1, 2, 3},
       {0, 0, 0}},
      {"two of three position keys: not used",
       {{"TRANSITION_POS_X", 1.f},
        {"TRANSITION_POS_Y", 2.f},
        {"TRANSITION_ROT_X", 0.f},
        {"TRANSITION_ROT_Y", 90.f},
        {"TRANSITION_ROT_Z", 0.f}},
       true,
       true,
       onTarget,
       {0, 0, 0}},
      {"a stored -9999.9 counts as absent",
       {{"TRANSITION_POS_X", 1.f}, {"TRANSITION_POS_Y", -9999.9f}, {"TRANSITION_POS_Z", 3.f}},
       true,
       true,
       onTarget,
       {0, 0, 0}},
      {"a value next to the marker is a real value",
       {{"TRANSITION_POS_X", 1.f}, {"TRANSITION_POS_Y", -9999.899f}, {"TRANSITION_POS_Z", 3.f}},
       true,
       true,
       {1, -9999.899f, 3},
       {0, 0, 0}},
      {"saved position not wanted", all, false, true, onTarget, {0, 0, 0}},
      {"no forced update: stays put", all, true, false, {0, 0, 0}, {0, 0, 0}},
  };
  for (const SavedCase& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs::DeleteAll();
    for (const auto& [key, value] : c.stored) Prefs::SetFloat(key, value);
    Object* t = Target("t", target);
    auto* rcp = Follower<RandomCopyPosition>([&](RandomCopyPosition& r) {
      r.useSavedPosition = c.useSavedPosition;
      r.forcedIniialUpdate = c.forced;
      r.AddTargetPosition(t);
    });
    Object* self = rcp->GetObject();
    EXPECT_TRUE(Near(self->Position(), c.expectedPosition))
        << self->Position().x << "," << self->Position().y << "," << self->Position().z;
    EXPECT_NEAR(glm::angle(glm::inverse(Euler(c.expectedEuler)) * self->Rotation()), 0.f, 1e-4f);
    // The first frame jumps to a target all the same.
    Frames(1);
    EXPECT_TRUE(Near(self->Position(), onTarget));
    Scene::Destroy(self);
    Scene::Destroy(t);
    Frames(1);
  }
}

TEST_F(RandomCopyPositionTest, RandomPausedBeforeItsFirstFrameKeepsTheStoredPosition) {
  Prefs::SetFloat("TRANSITION_POS_X", 4.f);
  Prefs::SetFloat("TRANSITION_POS_Y", 5.f);
  Prefs::SetFloat("TRANSITION_POS_Z", 6.f);
  Object* t = Target("t", {7, 0, 0});
  auto* rcp = Follower<RandomCopyPosition>([&](RandomCopyPosition& r) {
    r.useSavedPosition = true;
    r.forcedIniialUpdate = true;
    r.AddTargetPosition(t);
  });
  rcp->Pause();
  Frames(5);
  EXPECT_TRUE(Near(rcp->GetObject()->Position(), {4, 5, 6}));
}

TEST_F(RandomCopyPositionTest, RetrieveGivesZerosWhenIncomplete) {
  Prefs::SetFloat("TRANSITION_ROT_X", 10.f);
  Prefs::SetFloat("TRANSITION_ROT_Z", 30.f);
  float x = 1, y = 1, z = 1;
  EXPECT_FALSE(RandomCopyPosition::RetrieveTransitionRotation(x, y, z));
  EXPECT_EQ(Vec3(x, y, z), Vec3(0, 0, 0));
  Prefs::SetFloat("TRANSITION_ROT_Y", 20.f);
  EXPECT_TRUE(RandomCopyPosition::RetrieveTransitionRotation(x, y, z));
  EXPECT_EQ(Vec3(x, y, z), Vec3(10, 20, 30));
  EXPECT_FALSE(RandomCopyPosition::RetrieveTransitionPosition(x, y, z));
}

}  // namespace
}  // namespace sky
