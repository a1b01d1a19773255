#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "followers/PivotedPosition.h"
#include "platform/Object.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

// A camera held by a pivoted position under a pivoting point at (0, 0, 50), every hook logged.
class PivotedPositionTest : public test::SceneFixture {
 protected:
  PivotedPositionTest() {
    point = scene->CreateObject("Point");
    point->SetPosition({0.f, 0.f, 50.f});
    camera = scene->CreateObject("Camera");
    pp = scene->CreateObject("Orbit")->AddComponent<PivotedPosition>();
    pp->controlledObject = camera;
    pp->pivotingPoint = point;
    pp->positionalOffset = {0.f, 0.f, -20.f};
    pp->angularOffset = {10.f, 30.f, 0.f};
    const char* names[] = {"XPos", "YPos", "ZPos", "XAng", "YAng", "ZAng"};
    PivotedPosition::SingleFloatEvent* hooks[] = {&pp->XPositionalOffsetChanged, &pp->YPositionalOffsetChanged,
                                                  &pp->ZPositionalOffsetChanged, &pp->XAngularOffsetChanged,
                                                  &pp->YAngularOffsetChanged,    &pp->ZAngularOffsetChanged};
    for (int i = 0; i < 6; ++i) {
      std::string n = names[i];
      hooks[i]->Add(
          [this, n](float v) { events.push_back(n + " " + std::to_string(static_cast<int>(std::lround(v)))); });
    }
  }
  Object* point = nullptr;
  Object* camera = nullptr;
  PivotedPosition* pp = nullptr;
  std::vector<std::string> events;
};

TEST_F(PivotedPositionTest, FirstFrameBuildsThePivotAndReportsEveryValue) {
  Frames(1);
  Object* pivot = pp->pivot.Get();
  ASSERT_NE(pivot, nullptr);
  EXPECT_EQ(pivot->name, "pivot");
  EXPECT_EQ(pivot->Parent(), point);
  EXPECT_EQ(camera->Parent(), pivot);
  EXPECT_EQ(camera->LocalPosition(), Vec3(0.f, 0.f, -20.f));
  EXPECT_EQ(events, (std::vector<std::string>{"XAng 10", "YAng 30", "ZAng 0", "XPos 0", "YPos 0", "ZPos -20"}));
  // The camera hangs 20 units behind the pivot, turned with it.
  Vec3 expected = point->Position() + Euler(10.f, 30.f, 0.f) * Vec3(0.f, 0.f, -20.f);
  EXPECT_NEAR(glm::distance(camera->Position(), expected), 0.f, 1e-3f);
}

TEST_F(PivotedPositionTest, OperationsClampScaleAndReportTheStoredValue) {
  Frames(1);
  struct Case {
    const char* name;
    std::function<void(PivotedPosition&)> op;
    std::function<float(PivotedPosition&)> read;
    float stored;
  };
  auto posZ = [](PivotedPosition& p) { return p.GetPositionalOffset().z; };
  auto angX = [](PivotedPosition& p) { return p.GetAngularOffset().x; };
  auto angY = [](PivotedPosition& p) { return p.GetAngularOffset().y; };
  const std::vector<Case> cases = {
      {"z 5 stops at -10", [](PivotedPosition& p) { p.PositionalZOffset(5.f); }, posZ, -10.f},
      {"z -500 stops at -100", [](PivotedPosition& p) { p.PositionalZOffset(-500.f); }, posZ, -100.f},
      {"y angle 400 is 40", [](PivotedPosition& p) { p.AngularYOffset(400.f); }, angY, 40.f},
      {"y angle -190 stops at -179", [](PivotedPosition& p) { p.AngularYOffset(-190.f); }, angY, -179.f},
      {"170 + 20 stops at 179, no wrap",
       [](PivotedPosition& p) {
         p.AngularYOffset(170.f);
         p.AngularYOffsetIncremental(20.f);
       },
       angY, 179.f},
      {"x angle scaled 10 by -0.2", [](PivotedPosition& p) { p.AngularXOffsetScaled(10.f); }, angX, -2.f},
      {"y angle 30 + 10 in units of 0.2",
       [](PivotedPosition& p) {
         p.AngularYOffset(30.f);
         p.AngularYOffsetIncrementalScaled(10.f);
       },
       angY, 32.f},
      {"x position incremental",
       [](PivotedPosition& p) {
         p.PositionalXOffset(7.f);
         p.PositionalXOffsetIncremental(-3.f);
       },
       [](PivotedPosition& p) { return p.GetPositionalOffset().x; }, 4.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    c.op(*pp);
    EXPECT_NEAR(c.read(*pp), c.stored, 1e-4f);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().substr(events.back().find(' ') + 1),
              std::to_string(static_cast<int>(std::lround(c.stored))));
  }
  EXPECT_EQ(camera->LocalPosition(), pp->GetPositionalOffset());
  EXPECT_NEAR(glm::dot(pp->pivot->LocalRotation(), Euler(pp->GetAngularOffset())), 1.f, 1e-5f);
}

TEST_F(PivotedPositionTest, NothingBeforeThePivotWhilePausedOrWithoutUnits) {
  // Before the first frame there is no pivot, but the controlled object is set.
  pp->AngularYOffset(20.f);
  pp->PositionalXOffset(5.f);
  EXPECT_EQ(events, (std::vector<std::string>{"XPos 5"}));
  EXPECT_EQ(pp->GetAngularOffset(), Vec3(10.f, 30.f, 0.f));
  Frames(1);
  events.clear();

  pp->Pause();
  pp->PositionalXOffset(50.f);
  pp->AngularYOffset(50.f);
  pp->SetPositionalOffset(1.f, 2.f, -30.f);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(pp->GetPositionalOffset(), Vec3(5.f, 0.f, -20.f));
  EXPECT_EQ(camera->LocalPosition(), Vec3(5.f, 0.f, -20.f));
  pp->Resume();

  // A factor of 0 has no units to count in: the operation does nothing.
  pp->YAngularFactor(0.f);
  pp->ZPositionalFactor(0.f);
  pp->AngularYOffsetIncrementalScaled(10.f);
  pp->PositionalZOffsetIncrementalScaled(10.f);
  pp->AngularXOffset(std::numeric_limits<float>::infinity());
  pp->PositionalYOffset(std::nanf(""));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(pp->GetAngularOffset(), Vec3(10.f, 30.f, 0.f));
  EXPECT_EQ(pp->GetPositionalOffset(), Vec3(5.f, 0.f, -20.f));
  // Scaled by 0 is a plain 0, clamped.
  pp->PositionalZOffsetScaled(10.f);
  EXPECT_EQ(pp->GetPositionalOffset().z, -10.f);
}

TEST_F(PivotedPositionTest, PausedAtTheFirstFrameStillReportsTheSceneValues) {
  pp->Pause();
  pp->angularOffset = {400.f, 0.f, 0.f};
  Frames(1);
  ASSERT_TRUE(pp->pivot);
  EXPECT_EQ(events.front(), "XAng 400");  // unapplied
  EXPECT_EQ(camera->Parent(), pp->pivot.Get());
}

TEST_F(PivotedPositionTest, WithoutAPivotingPointThePivotIsARoot) {
  pp->pivotingPoint = nullptr;
  pp->controlledObject = nullptr;
  Frames(1);
  ASSERT_TRUE(pp->pivot);
  EXPECT_EQ(pp->pivot->Parent(), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"XAng 10", "YAng 30", "ZAng 0"}));
  pp->PositionalXOffset(3.f);  // no controlled object: nothing
  EXPECT_EQ(events.size(), 3u);
}

}  // namespace
}  // namespace sky
