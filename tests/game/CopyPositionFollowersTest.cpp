#include <string>
#include <vector>

#include "GalaxyTestFixture.h"
#include "core/UniverseManager.h"
#include "followers/PeriodicCopyPosition.h"
#include "followers/RandomCopyPosition.h"
#include "menus/MenuPause.h"
#include "platform/Prefs.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

const Vec3 kAway{999.f, -999.f, 999.f};

bool Near(Vec3 a, Vec3 b) { return glm::distance(a, b) < 1e-3f; }

class CopyPositionFollowers : public test::SceneFixture {
 protected:
  CopyPositionFollowers() { Prefs::DeleteAll(); }
  ~CopyPositionFollowers() override { Prefs::DeleteAll(); }

  Object* Target(std::string name, Vec3 at) {
    Object* o = scene->CreateObject(std::move(name));
    o->SetPosition(at);
    return o;
  }

  // Adds T to a hidden object, lets `setup` fill its scene settings, then shows it, so the
  // creation moment sees the settings as a scene would.
  template <class T, class F>
  T* Follower(F setup) {
    Object* o = scene->CreateObject("follower");
    o->SetActive(false);
    T* c = o->AddComponent<T>();
    setup(*c);
    o->SetActive(true);
    return c;
  }

  // Runs frames and reports on which (1-based) frames the follower moved: before each frame it is
  // parked far away, so any copy shows.
  std::vector<int> MovedFrames(Object* follower, int frames, float dt) {
    std::vector<int> moved;
    for (int f = 1; f <= frames; ++f) {
      follower->SetPosition(kAway);
      Frames(1, dt);
      if (!Near(follower->Position(), kAway)) moved.push_back(f);
    }
    return moved;
  }
};

struct PeriodCase {
  const char* name;
  float period;
  float dt;
  float timeScale;
  std::vector<int> expected;
};

const std::vector<PeriodCase> kPeriodCases = {
    {"one second in quarter frames", 1.f, 0.25f, 1.f, {1, 6, 11}},
    {"paused game keeps the real-time period", 1.f, 0.25f, 0.f, {1, 6, 11}},
    {"slow motion keeps the real-time period", 1.f, 0.25f, 0.1f, {1, 6, 11}},
    {"two seconds in quarter frames", 2.f, 0.25f, 1.f, {1, 10}},
    {"two seconds in half-second frames", 2.f, 0.5f, 1.f, {1, 6, 11}},
    {"two seconds in half-second frames, paused", 2.f, 0.5f, 0.f, {1, 6, 11}},
    {"zero period: every frame", 0.f, 0.25f, 1.f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    {"negative period: every frame", -1.f, 0.25f, 0.f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
};

TEST_F(CopyPositionFollowers, RandomJumpsOncePerRealTimePeriod) {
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

TEST_F(CopyPositionFollowers, PeriodicCopiesOncePerRealTimePeriod) {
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

TEST_F(CopyPositionFollowers, RandomLandsOnATargetPlusOffsetAndNeverCopiesRotation) {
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

TEST_F(CopyPositionFollowers, RandomPauseResumeAndForceUpdate) {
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

TEST_F(CopyPositionFollowers, RandomWithNoUsableTargetRetriesEveryFrame) {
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

TEST_F(CopyPositionFollowers, RandomHandOverFromStoredPreferences) {
  const Vec3 target{7, 0, 0};
  const Vec3 onTarget = target + Vec3(0, 0.01f, 0);
  const std::vector<std::pair<std::string, float>> all = {
      {"TRANSITION_POS_X", 1.f}, {"TRANSITION_POS_Y", 2.f}, {"TRANSITION_POS_Z", 3.f},
      {"TRANSITION_ROT_X", 0.f}, {"TRANSITION_ROT_Y", 90.f}, {"TRANSITION_ROT_Z", 0.f}};
  const std::vector<SavedCase> cases = {
      {"nothing stored: jumps to a target", {}, true, true, onTarget, {0, 0, 0}},
      {"position and rotation stored", all, true, true, {1, 2, 3}, {0, 90, 0}},
      {"position only: rotation untouched",
       {{"TRANSITION_POS_X", 1.f}, {"TRANSITION_POS_Y", 2.f}, {"TRANSITION_POS_Z", 3.f}, {"TRANSITION_ROT_Y", 90.f}},
       true, true, {1, 2, 3}, {0, 0, 0}},
      {"two of three position keys: not used",
       {{"TRANSITION_POS_X", 1.f}, {"TRANSITION_POS_Y", 2.f}, {"TRANSITION_ROT_X", 0.f}, {"TRANSITION_ROT_Y", 90.f}, {"TRANSITION_ROT_Z", 0.f}},
       true, true, onTarget, {0, 0, 0}},
      {"a stored -9999.9 counts as absent",
       {{"TRANSITION_POS_X", 1.f}, {"TRANSITION_POS_Y", -9999.9f}, {"TRANSITION_POS_Z", 3.f}}, true, true, onTarget, {0, 0, 0}},
      {"a value next to the marker is a real value",
       {{"TRANSITION_POS_X", 1.f}, {"TRANSITION_POS_Y", -9999.899f}, {"TRANSITION_POS_Z", 3.f}}, true, true, {1, -9999.899f, 3}, {0, 0, 0}},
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
    EXPECT_TRUE(Near(self->Position(), c.expectedPosition)) << self->Position().x << "," << self->Position().y << "," << self->Position().z;
    EXPECT_NEAR(glm::angle(glm::inverse(Euler(c.expectedEuler)) * self->Rotation()), 0.f, 1e-4f);
    // The first frame jumps to a target all the same.
    Frames(1);
    EXPECT_TRUE(Near(self->Position(), onTarget));
    Scene::Destroy(self);
    Scene::Destroy(t);
    Frames(1);
  }
}

TEST_F(CopyPositionFollowers, RandomPausedBeforeItsFirstFrameKeepsTheStoredPosition) {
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

TEST_F(CopyPositionFollowers, RetrieveGivesZerosWhenIncomplete) {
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

TEST_F(CopyPositionFollowers, PeriodicTracksAMovingTargetUntilPausedOrGone) {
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

TEST_F(CopyPositionFollowers, PeriodicForcedInitialUpdateCopiesAtCreation) {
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

TEST_F(CopyPositionFollowers, TemplateCopiesKeepTargetsOutsideTheTemplate) {
  Object* t = Target("t", {4, 0, 0});
  Object* tpl = scene->CreateTemplate("Tracker");
  auto* p = tpl->AddComponent<PeriodicCopyPosition>();
  p->targetPosition = t;
  p->forcedIniialUpdate = true;
  Object* copy = scene->Instantiate(*tpl);
  EXPECT_TRUE(Near(copy->Position(), {4, 0.01f, 0}));
}

class FollowersUnderTheController : public test::GalaxyFixture {};

// The controller pauses the random followers at the first focus and points the periodic ones
// at the body in focus; with the pause menu open they keep tracking on real time.
TEST_F(FollowersUnderTheController, PeriodicFollowersTrackTheFocusWhileThePauseMenuHoldsTime) {
  auto* um = scene->CreateObject("Universe")->AddComponent<UniverseManager>();
  Object* anchor = scene->CreateObject("Anchor");
  um->galaxyManagerAnchor = anchor;
  Object* pausePanel = scene->CreateObject("Pause");
  um->menuPause = pausePanel->AddComponent<MenuPause>();
  Object* spotA = scene->CreateObject("spotA");
  spotA->SetPosition({100, 0, 0});
  Object* spotB = scene->CreateObject("spotB");
  spotB->SetPosition({-100, 0, 0});
  auto* rcp = scene->CreateObject("rcp")->AddComponent<RandomCopyPosition>();
  rcp->targetPositions = {spotA, spotB};
  rcp->updatePeriod = 0.f;
  auto* pcp = scene->CreateObject("pcp")->AddComponent<PeriodicCopyPosition>();
  pcp->updatePeriod = 0.5f;
  um->rcpGOToStopList = {rcp};
  um->pcpGOToSetList = {pcp};
  Frames(1, 0.125f);  // start screen; the random follower jumps between its spots
  EXPECT_TRUE(Near(rcp->GetObject()->Position(), {100, 0.01f, 0}) || Near(rcp->GetObject()->Position(), {-100, 0.01f, 0}));

  um->ApplyGalaxyManager(MakeGalaxyTemplate()->GetComponent<GalaxyManager>());
  ASSERT_TRUE(rcp->paused);
  const Vec3 rcpParked = rcp->GetObject()->Position();
  um->menuPause->ShowMenu(true);
  ASSERT_EQ(Time::TimeScale(), 0.f);

  // The period runs on from the start screen: the copy falls on the sixth frame, then every
  // fourth frame plus one.
  Object* sun = um->GetCurrentCO()->GetObject();
  anchor->SetPosition({0, 0, 50});
  Frames(5, 0.125f);
  EXPECT_TRUE(Near(pcp->GetObject()->Position(), sun->Position() + Vec3(0, 0.01f, 0)));
  EXPECT_TRUE(Near(sun->Position(), {0, 0, 50}));
  anchor->SetPosition({0, 0, 80});
  Frames(4, 0.125f);
  EXPECT_TRUE(Near(pcp->GetObject()->Position(), {0, 0.01f, 50}));
  Frames(1, 0.125f);
  EXPECT_TRUE(Near(pcp->GetObject()->Position(), {0, 0.01f, 80}));
  EXPECT_TRUE(Near(rcp->GetObject()->Position(), rcpParked));
}

}  // namespace
}  // namespace sky
