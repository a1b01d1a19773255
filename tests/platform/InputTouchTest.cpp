/*
 * Feeds finger events straight into an InputState and checks what the static Input calls report
 * for them, frame by frame. The fixture installs its own state in Input; the touch tests send
 * downs, moves and lifts, read the touches back and call EndFrame to step on. Deltas and the
 * Began, Ended and Canceled phases last one frame, so they must be read before EndFrame. The last
 * test works from the global Screen size instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Input.h"
#include "platform/Screen.h"

namespace sky {
namespace {

class InputTouches : public ::testing::Test {
 protected:
  InputTouches() { Input::SetState(&state); }
  ~InputTouches() override {
    // Input reads through the pointer it was given, and the state dies with the fixture, so it is
    // detached first.
    Input::SetState(nullptr);
    Screen::Reset();
  }
  InputState state;
};

struct Expect {
  TouchPhase phase;
  Vec2 position;
  Vec2 delta;
};

// Exact comparison works here because the tests use small whole coordinates, which floats hold
// without rounding.
void Check(int index, const Expect& e) {
  Touch t = Input::GetTouch(index);
  EXPECT_EQ(t.phase, e.phase);
  EXPECT_EQ(t.position, e.position);
  EXPECT_EQ(t.deltaPosition, e.delta);
}

TEST_F(InputTouches, OneFingerGoesThroughEveryPhase) {
  // Each step feeds one frame's events, then checks what the frame sees.
  struct Step {
    std::function<void(InputState&)> feed;
    int count;
    Expect seen;
  };
  const std::vector<Step> steps = {
      {[](InputState& s) {
         s.TouchDown(7, {100, 200});
       },
       1,
       {TouchPhase::Began, {100, 200}, {0, 0}}},
      {[](InputState&) {}, 1, {TouchPhase::Stationary, {100, 200}, {0, 0}}},
      {[](InputState& s) {
         // Two moves in one frame merge into one: the delta runs from the last frame's position,
         // so 115 - 100 = 15 and 195 - 200 = -5.
         s.TouchMove(7, {110, 200});
         s.TouchMove(7, {115, 195});
       },
       1,
       {TouchPhase::Moved, {115, 195}, {15, -5}}},
      {[](InputState&) {}, 1, {TouchPhase::Stationary, {115, 195}, {0, 0}}},
      {[](InputState& s) {
         // A lift at a new place still reports its last stretch, 120 - 115 = 5, but as Ended and
         // not Moved.
         s.TouchUp(7, {120, 195});
       },
       1,
       {TouchPhase::Ended, {120, 195}, {5, 0}}},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    steps[i].feed(state);
    // Check reads touch 0 and later steps build on this one, so a wrong count stops the test.
    ASSERT_EQ(Input::TouchCount(), steps[i].count);
    Check(0, steps[i].seen);
    state.EndFrame();
  }
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTouches, TapWithinOneFrameIsSeenAsBeganThenEnded) {
  state.TouchDown(1, {10, 10});
  // The lift comes before any frame has seen the touch, so Ended waits for the next frame.
  state.TouchUp(1, {12, 10});
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  state.EndFrame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  state.EndFrame();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTouches, CancelEndsEveryTouchAsCanceled) {
  state.TouchDown(1, {10, 10});
  state.EndFrame();
  state.TouchDown(2, {50, 50});  // began this frame: canceled next frame
  state.CancelAllTouches();
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  state.EndFrame();
  // Finger 1 had its Canceled frame and is gone, which moves finger 2 to index 0.
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  // Moves and ups after a cancel change nothing.
  state.TouchMove(2, {60, 60});
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(50, 50));
  state.EndFrame();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTouches, FingerIdsAreSmallStableAndReused) {
  state.TouchDown(1000, {1, 1});
  state.TouchDown(2000, {2, 2});
  state.EndFrame();
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  state.TouchUp(1000, {1, 1});
  state.EndFrame();
  state.EndFrame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);  // the remaining finger keeps its id and moves to index 0
  // The newcomer is listed after the survivor although its id is lower: index and id are
  // independent.
  state.TouchDown(3000, {3, 3});
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);  // the freed id comes back
  // Out of range: a default touch, not a crash.
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(-1).position, Vec2(0, 0));
}

TEST_F(InputTouches, FingersBeyondWhatAScreenReportsAreIgnoredUntilOneLifts) {
  const int cap = InputState::kMaxTouches;
  for (int i = 0; i < cap + 5; ++i) state.TouchDown(100 + i, {float(i), 0});
  state.EndFrame();
  ASSERT_EQ(Input::TouchCount(), cap);
  // With cap touches and every id in 0..cap-1, no repeats means that each id is in use once.
  std::vector<bool> seen(cap, false);
  for (int i = 0; i < cap; ++i) {
    int id = Input::GetTouch(i).fingerId;
    ASSERT_GE(id, 0);
    ASSERT_LT(id, cap);
    EXPECT_FALSE(seen[id]) << "finger id " << id << " handed out twice";
    seen[id] = true;
  }
  // An ignored finger's moves and lifts change nothing.
  state.TouchMove(100 + cap, {50, 50});
  state.TouchUp(100 + cap + 1, {50, 50});
  EXPECT_EQ(Input::TouchCount(), cap);
  for (int i = 0; i < cap; ++i) EXPECT_EQ(Input::GetTouch(i).phase, TouchPhase::Stationary);
  // Once a finger lifts, a new one takes its place and its id.
  state.TouchUp(103, {3, 0});
  // The lifted finger is still reported until the frame closes, so the new one comes down
  // afterwards.
  state.EndFrame();
  state.TouchDown(999, {9, 9});
  ASSERT_EQ(Input::TouchCount(), cap);
  // Finger 103 was the fourth down (i = 3) and so held id 3.
  EXPECT_EQ(Input::GetTouch(cap - 1).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(cap - 1).phase, TouchPhase::Began);
}

TEST_F(InputTouches, DeviceOrientationFollowsTheScreenAspectUnlessSet) {
  Screen::SetSize(1080, 1920);
  EXPECT_EQ(Input::DeviceOrientation(), DeviceOrientation::Portrait);
  Screen::SetSize(1920, 1080);
  EXPECT_EQ(Input::DeviceOrientation(), DeviceOrientation::LandscapeLeft);
  // The screen is still wider than tall here, so only the explicit setting can give FaceUp.
  state.SetDeviceOrientation(DeviceOrientation::FaceUp);
  EXPECT_EQ(Input::DeviceOrientation(), DeviceOrientation::FaceUp);
}

}  // namespace
}  // namespace sky
