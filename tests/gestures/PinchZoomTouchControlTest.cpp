#include <functional>

#include "gestures/PinchZoomTouchControl.h"
#include "support/GestureFixture.h"

namespace sky {
namespace {

class PinchTest : public test::GestureFixture {
 protected:
  PinchTest() {
    pinch = scene->CreateObject("Pinch")->AddComponent<PinchZoomTouchControl>();
    pinch->DiagonalLengthIncreased.Add([this](float v) { log.Add("Increased", v); });
    pinch->DiagonalLengthDecreased.Add([this](float v) { log.Add("Decreased", v); });
    pinch->DiagonalLengthChanged.Add([this](float v) { log.Add("Changed", v); });
    Frames(1);
  }
  // Two fingers on a horizontal line, `gap` pixels apart, left one at x.
  void Down(float x, float gap) {
    input.TouchDown(1, {x, 1000});
    input.TouchDown(2, {x + gap, 1000});
    Frames(1);
  }
  std::vector<std::string> MoveTo(float x, float gap) {
    log.lines.clear();
    input.TouchMove(1, {x, 1000});
    input.TouchMove(2, {x + gap, 1000});
    Frames(1);
    return log.lines;
  }

  PinchZoomTouchControl* pinch = nullptr;
  test::HookLog log;
};

TEST_F(PinchTest, TheScaledChangeOfTheFingerDistanceGoesToTheHookOfItsSign) {
  struct Case {
    const char* name;
    float scale, from, to;
    std::vector<std::string> expect;
  };
  const std::vector<Case> cases = {
      {"spreading 300 -> 350", -0.02f, 300, 350, {"Increased 1.00000", "Changed 1.00000"}},
      {"closing 350 -> 300", -0.02f, 350, 300, {"Decreased -1.00000", "Changed -1.00000"}},
      {"a positive scale swaps the hooks", 0.02f, 300, 350, {"Decreased -1.00000", "Changed -1.00000"}},
      {"moving together", -0.02f, 300, 300, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pinch->scalePinch = c.scale;
    Down(200, c.from);
    // Both fingers moved: the previous distance comes from each finger's own motion.
    EXPECT_EQ(MoveTo(150, c.to), c.expect);
    EXPECT_FLOAT_EQ(pinch->GetPreviousDiagnalLength(), c.from);
    EXPECT_FLOAT_EQ(pinch->GetCurrentDiagnalLength(), c.to);
    EXPECT_EQ(pinch->GetPreviousPosition(PinchZoomTouchControl::TouchIndex::Second), Vec2(200 + c.from, 1000));
    EXPECT_EQ(pinch->GetCurrentPosition(PinchZoomTouchControl::TouchIndex::First), Vec2(150, 1000));
    input.TouchUp(1, {0, 0});
    input.TouchUp(2, {0, 0});
    Frames(2);
  }
}

TEST_F(PinchTest, OneOrThreeFingersFireNothingAndKeepTheLastValues) {
  Down(200, 300);
  MoveTo(200, 350);
  const float change = pinch->GetDiagonalLengthChange();
  EXPECT_FLOAT_EQ(change, 1.f);
  input.TouchDown(3, {800, 1200});
  Frames(1);
  EXPECT_TRUE(MoveTo(200, 500).empty());  // three fingers
  input.TouchUp(2, {0, 0});
  input.TouchUp(3, {0, 0});
  Frames(2);
  log.lines.clear();
  input.TouchMove(1, {260, 1000});  // one finger
  Frames(1);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_FLOAT_EQ(pinch->GetDiagonalLengthChange(), change);
  EXPECT_FLOAT_EQ(pinch->GetCurrentDiagnalLength(), 350.f);
}

TEST_F(PinchTest, NothingWhilePausedOrWhenTheFirstFingerIsOnAWidget) {
  pinch->Pause();
  Down(300, 300);
  EXPECT_TRUE(MoveTo(300, 350).empty());
  pinch->Resume();
  EXPECT_FALSE(MoveTo(300, 400).empty());
  input.TouchUp(1, {0, 0});
  input.TouchUp(2, {0, 0});
  Frames(2);
  input.TouchDown(1, kOnPanel);
  input.TouchDown(2, {600, 1000});
  Frames(1);
  log.lines.clear();
  input.TouchMove(2, {700, 1000});
  Frames(1);
  EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace sky
