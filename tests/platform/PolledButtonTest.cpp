#include <gtest/gtest.h>

#include <vector>

#include "platform/Input.h"
#include "platform/InputState.h"
#include "platform/PolledButton.h"
#include "platform/Time.h"

namespace sky {
namespace {

// A frame as the game sees it: input fed, the poller watches (and perhaps polls), the frame ends.
class PolledButtonTest : public ::testing::Test {
 protected:
  PolledButtonTest() {
    Time::Reset();
    Input::SetState(&input);
  }
  ~PolledButtonTest() override {
    Input::SetState(nullptr);
    Time::Reset();
  }
  bool Frame(bool poll) {
    Time::BeginFrame(1.f / 60.f);
    fire.Watch();
    bool held = poll && fire.Poll();
    input.EndFrameOnce();
    return held;
  }
  InputState input;
  PolledButton fire{"Fire1"};
};

TEST_F(PolledButtonTest, ATapBetweenPollsCountsOnceAtTheNextPoll) {
  Frame(true);
  input.SetKey(KeyCode::Space, true);
  input.SetKey(KeyCode::Space, false);  // down and up within one frame
  EXPECT_FALSE(Frame(false));
  EXPECT_FALSE(Frame(false));
  EXPECT_TRUE(Frame(true)) << "the tap went down since the previous poll";
  EXPECT_FALSE(Frame(true)) << "and counts only once";
}

TEST_F(PolledButtonTest, ATapOnThePollingFrameAndAHeldButtonBothRead) {
  input.SetVirtualButtonHeld("Fire1", true);
  input.SetVirtualButtonHeld("Fire1", false);
  EXPECT_TRUE(Frame(true));
  input.SetKey(KeyCode::LeftControl, true);
  std::vector<bool> polls;
  for (int i = 0; i < 3; ++i) polls.push_back(Frame(true));
  EXPECT_EQ(polls, (std::vector<bool>{true, true, true})) << "held: every poll";
  input.SetKey(KeyCode::LeftControl, false);
  EXPECT_FALSE(Frame(true));
}

TEST_F(PolledButtonTest, ATapThatPressedAWidgetBeforeThePollIsDropped) {
  Frame(true);
  // Controller A resumes the game through a dialog's button between two polls.
  input.SetGamepadButton(GamepadButton::A, true);
  EXPECT_FALSE(Frame(false));
  input.Consume(GamepadButton::A);
  input.SetGamepadButton(GamepadButton::A, false);
  EXPECT_FALSE(Frame(false));
  EXPECT_FALSE(Frame(true)) << "one press, one action";
  input.SetGamepadButton(GamepadButton::A, true);
  input.SetGamepadButton(GamepadButton::A, false);
  EXPECT_TRUE(Frame(true)) << "the next tap deploys";
}

}  // namespace
}  // namespace sky
