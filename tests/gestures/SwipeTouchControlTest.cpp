#include <functional>

#include "gestures/OrthogonalSwipeTouchControl.h"
#include "gestures/SwipeTouchControl.h"
#include "support/GestureFixture.h"

namespace sky {
namespace {

class SwipeTest : public test::GestureFixture {
 protected:
  SwipeTest() {
    swipe = scene->CreateObject("Swipe")->AddComponent<OrthogonalSwipeTouchControl>();
    swipe->Swipen.Add([this](Vec2 v) { log.Add("Swipen", v); });
    swipe->PositiveXSwipen.Add([this](float v) { log.Add("+X", v); });
    swipe->NegativeXSwipen.Add([this](float v) { log.Add("-X", v); });
    swipe->PositiveYSwipen.Add([this](float v) { log.Add("+Y", v); });
    swipe->NegativeYSwipen.Add([this](float v) { log.Add("-Y", v); });
    Frames(1);
  }
  // One frame per step; `expect` is what the hooks were told in that frame.
  struct Step {
    std::function<void(InputState&)> feed;
    std::vector<std::string> expect;
  };
  void Play(const std::vector<Step>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      SCOPED_TRACE("frame " + std::to_string(i));
      log.lines.clear();
      steps[i].feed(input);
      Frames(1);
      EXPECT_EQ(log.lines, steps[i].expect);
    }
  }

  OrthogonalSwipeTouchControl* swipe = nullptr;
  test::HookLog log;
};

TEST_F(SwipeTest, OneFingerReportsEachFramesMotionAsFractionsOfTheScreen) {
  swipe->SetXScale(-2.f);  // stored as 2
  swipe->SetYScale(3.f);
  swipe->SetSwipeMotionVectorScale(-1.f);
  Play({
      {[](InputState& s) {
         s.TouchDown(1, {500, 800});
       },
       {}},  // the frame it begins has no motion
      {[](InputState& s) {
         s.TouchMove(1, {510, 800});
       },
       {"Swipen 0.00926 0.00000", "+X 0.01852"}},
      {[](InputState& s) {
         s.TouchMove(1, {500, 800});
       },
       {"Swipen -0.00926 0.00000", "-X -0.01852"}},
      {[](InputState& s) {
         s.TouchMove(1, {500, 780});
       },
       {"Swipen 0.00000 -0.01042", "-Y -0.03125"}},
      // 9 / 1080 and 16 / 1920 are the same fraction: a tie goes to the Y hooks.
      {[](InputState& s) {
         s.TouchMove(1, {509, 796});
       },
       {"Swipen 0.00833 0.00833", "+Y 0.02500"}},
      {[](InputState& s) {
         s.TouchUp(1, {509, 796});
       },
       {}},
  });
  EXPECT_FALSE(swipe->isDragging);
  EXPECT_EQ(swipe->startTouchPosition, Vec2(0.f));
}

TEST_F(SwipeTest, ThresholdAndFastSwipeLimit) {
  struct Case {
    const char* name;
    float dx;
    bool discardFast;
    bool reported;
  };
  const Case cases[] = {
      {"exactly the threshold", 1.f, true, false},
      {"just past it", 1.5f, true, true},
      {"100 px is past 0.05 of the width", 100.f, true, false},
      {"100 px with discarding off", 100.f, false, true},
      {"54 px is 0.05 of the width", 54.f, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    swipe->discardFastSingleSwipe = c.discardFast;
    input.TouchDown(1, {500, 800});
    Frames(1);
    log.lines.clear();
    input.TouchMove(1, {500 + c.dx, 800});
    Frames(1);
    EXPECT_EQ(!log.lines.empty(), c.reported);
    input.TouchUp(1, {500 + c.dx, 800});
    Frames(1);
  }
}

TEST_F(SwipeTest, ARestingFingerReportsFromWhereItRested) {
  Play({
      {[](InputState& s) {
         s.TouchDown(1, {100, 900});
       },
       {}},
      {[](InputState& s) {
         s.TouchMove(1, {110, 900});
       },
       {"Swipen 0.00926 0.00000", "+X 0.00926"}},
      {[](InputState&) {}, {}},
      {[](InputState&) {}, {}},
      {[](InputState& s) {
         s.TouchMove(1, {130, 900});
       },
       {"Swipen 0.01852 0.00000", "+X 0.01852"}},
  });
}

TEST_F(SwipeTest, MouseDragsLikeOneFingerAndTwoFingersLeaveOnlyTheMouse) {
  Play({
      {[](InputState& s) {
         s.SetMousePosition({400, 1000});
         s.SetMouseButton(0, true);
       },
       {}},
      {[](InputState& s) {
         s.SetMousePosition({400, 1019.2f});
       },
       {"Swipen 0.00000 0.01000", "+Y 0.01000"}},
      // Two fingers down: their phases are ignored and the held mouse is measured.
      {[](InputState& s) {
         s.TouchDown(1, {100, 1500});
         s.TouchDown(2, {300, 1500});
         s.SetMousePosition({410.8f, 1019.2f});
       },
       {"Swipen 0.01000 0.00000", "+X 0.01000"}},
      {[](InputState& s) {
         s.TouchMove(1, {50, 1500});
         s.TouchMove(2, {350, 1500});
       },
       {}},
      {[](InputState& s) { s.SetMouseButton(0, false); }, {}},
      // Still two fingers, no button: nothing is measured.
      {[](InputState& s) {
         s.SetMousePosition({500, 500});
       },
       {}},
  });
  EXPECT_FALSE(swipe->isDragging);
}

TEST_F(SwipeTest, NothingWhileOverAWidgetOrPaused) {
  // A finger that lands on the panel keeps it until lifted, even after moving off it.
  Play({
      {[](InputState& s) { s.TouchDown(1, kOnPanel); }, {}},
      {[](InputState& s) { s.TouchMove(1, kOnPanel + Vec2(10, 0)); }, {}},
      {[](InputState& s) {
         s.TouchMove(1, {400, 400});
       },
       {}},
      {[](InputState& s) {
         s.TouchMove(1, {410, 400});
       },
       {}},
      {[](InputState& s) {
         s.TouchUp(1, {410, 400});
       },
       {}},
  });
  // The mouse likewise.
  Play({
      {[](InputState& s) {
         s.SetMousePosition(kOnPanel);
         s.SetMouseButton(0, true);
       },
       {}},
      {[](InputState& s) {
         s.SetMousePosition({400, 400});
       },
       {}},
      {[](InputState& s) {
         s.SetMousePosition({410, 400});
       },
       {}},
      {[](InputState& s) { s.SetMouseButton(0, false); }, {}},
  });
  // A drag begun over empty space stands still while the finger is over the panel, and goes on
  // from where it left off (a jump larger than the fast-swipe limit is dropped as usual).
  const Vec2 nearPanel = kOnPanel + Vec2(0, 120);
  Play({
      {[&](InputState& s) { s.TouchDown(2, nearPanel); }, {}},
      {[&](InputState& s) { s.TouchMove(2, nearPanel + Vec2(10, 0)); }, {"Swipen 0.00926 0.00000", "+X 0.00926"}},
      {[&](InputState& s) { s.TouchMove(2, kOnPanel); }, {}},
      {[&](InputState& s) { s.TouchMove(2, kOnPanel + Vec2(10, 0)); }, {}},
      {[&](InputState& s) { s.TouchMove(2, nearPanel + Vec2(20, 0)); }, {"Swipen 0.00926 0.00000", "+X 0.00926"}},
      {[&](InputState& s) { s.TouchUp(2, nearPanel + Vec2(20, 0)); }, {}},
  });
  swipe->Pause();
  EXPECT_TRUE(swipe->IsPaused());
  Play({
      {[](InputState& s) {
         s.TouchDown(1, {500, 800});
       },
       {}},
      {[](InputState& s) {
         s.TouchMove(1, {510, 800});
       },
       {}},
  });
  EXPECT_FALSE(swipe->isDragging);  // frozen: the touch's begin was never seen
}

TEST_F(SwipeTest, AResizedScreenMeasuresAgainstItsNewSize) {
  Play({
      {[](InputState& s) {
         s.TouchDown(1, {500, 800});
       },
       {}},
      {[](InputState& s) {
         s.TouchMove(1, {510, 800});
       },
       {"Swipen 0.00926 0.00000", "+X 0.00926"}},
      // The phone turns: the same 10 px are now a fraction of 1920.
      {[](InputState& s) {
         Screen::SetSize(1920, 1080);
         s.TouchMove(1, {520, 800});
       },
       {"Swipen 0.00521 0.00000", "+X 0.00521"}},
  });
  EXPECT_EQ(swipe->screenWidth, 1920);
  EXPECT_EQ(swipe->screenHeight, 1080);
}

TEST_F(SwipeTest, ThePlainControlFiresOnlyItsVector) {
  auto* plain = scene->CreateObject("Plain")->AddComponent<SwipeTouchControl>();
  plain->swipeMotionVectorScale = -2.f;  // set in the scene; kept non-negative as the setter would
  std::vector<Vec2> seen;
  plain->Swipen.Add([&](Vec2 v) { seen.push_back(v); });
  swipe->Pause();
  input.TouchDown(1, {500, 800});
  Frames(1);
  input.TouchMove(1, {510, 800});
  Frames(1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NEAR(seen[0].x, 20.f / 1080.f, 1e-6f);
  EXPECT_EQ(plain->GetSwipeMotionVectorScale(), 2.f);
}

}  // namespace
}  // namespace sky
