/*
 * Checks how long a timed message stays on screen, and that overlapping messages keep the text up
 * until the last one runs out. Each message adds one to a count and takes it off again when its
 * own time is over; the text is cleared on the frame after the count reaches zero. Time here is
 * game time, advanced in fixed quarter-second frames, so expiries fall on exact frames.
 */
#include <string>
#include <vector>

#include "hud/TimedMessageController.h"
#include "platform/Object.h"
#include "platform/Time.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

constexpr float kDt = 0.25f;  // exact in binary, so frame k ends at game time k / 4

class TimedMessages : public test::SceneFixture {
 protected:
  void SetUp() override {
    Object* o = scene->CreateObject("messages");
    text = scene->CreateObject("message", o)->AddComponent<Text>();
    // Gives the creation test something to see cleared.
    text->text = "left over";
    controller = o->AddComponent<TimedMessageController>();
    controller->messageText = text;
    Frames(1, kDt);  // past the first frame; game time 0.25
  }
  // Needs both an active object and some text, since the controller empties the text and also
  // switches its object off.
  bool Shown() const { return text->GetObject()->ActiveInHierarchy() && !text->text.empty(); }
  // Runs frames until game time reaches `t` (seconds since the fixture's first frame ended).
  void RunTo(float t) {
    while (Time::GameTime() + 1e-6 < 0.25 + t) Frames(1, kDt);
  }

  Text* text = nullptr;
  TimedMessageController* controller = nullptr;
};

TEST_F(TimedMessages, CreationClearsAndHidesTheText) {
  EXPECT_EQ(text->text, "");
  EXPECT_FALSE(text->GetObject()->ActiveSelf());
  EXPECT_EQ(controller->checkCount(), 0);
}

TEST_F(TimedMessages, ALaterMessageReplacesTheTextAtOnceAndExtendsItsLife) {
  controller->ShowTimedMessage("A");  // at 0, for 3 s
  EXPECT_TRUE(Shown());
  RunTo(1.f);
  controller->ShowTimedMessage("B", 3.f);
  EXPECT_EQ(text->text, "B");
  // Counts the expiries still to come, not the texts on screen: A is no longer visible but its
  // timer runs on.
  EXPECT_EQ(controller->checkCount(), 2);
  RunTo(2.75f);
  EXPECT_EQ(controller->checkCount(), 2);
  // A was shown at 0 for 3 s and ends here. B was shown at 1 for 3 s and ends at 4, so its text
  // survives A's expiry.
  RunTo(3.f);
  EXPECT_EQ(controller->checkCount(), 1) << "A's expiry";
  EXPECT_EQ(text->text, "B");
  RunTo(4.f);
  EXPECT_EQ(controller->checkCount(), 0) << "B's expiry";
  EXPECT_EQ(text->text, "B") << "cleared on the frame after, not before";
  Frames(1, kDt);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(text->GetObject()->ActiveSelf());
}

TEST_F(TimedMessages, TheSameTextTwiceCountsTwiceAndLastsTheLaterDuration) {
  controller->ShowTimedMessage("same", 3.f);
  controller->ShowTimedMessage("same", 5.f);
  EXPECT_EQ(controller->checkCount(), 2);
  RunTo(4.75f);
  EXPECT_TRUE(Shown());
  // The 5 s message runs out at 5 and the text goes one frame later, at 5.25.
  RunTo(5.25f);
  EXPECT_FALSE(Shown());
}

TEST_F(TimedMessages, StandingGameTimeHoldsEveryExpiry) {
  Time::SetTimeScale(0.f);
  controller->ShowTimedMessage("held", 1.f);
  Frames(40, kDt);  // ten real seconds
  EXPECT_TRUE(Shown());
  EXPECT_EQ(controller->checkCount(), 1);
  Time::SetTimeScale(1.f);
  // Three frames make 0.75 s of the message's 1 s. The fourth brings the expiry and the fifth
  // clears the text.
  Frames(3, kDt);
  EXPECT_TRUE(Shown());
  Frames(2, kDt);
  EXPECT_FALSE(Shown());
}

TEST_F(TimedMessages, ResetClearsOnTheNextFrameAndCancelsThePendingExpiries) {
  controller->ShowTimedMessage("A", 3.f);
  RunTo(1.f);
  controller->Reset();
  // The count drops at once; the text is looked at only after another frame has run.
  EXPECT_EQ(controller->checkCount(), 0);
  Frames(1, kDt);
  EXPECT_FALSE(Shown());
  RunTo(1.5f);
  // Shown at 1.5, so it expires at 4.5 and is gone at 4.75. Had A's expiry at 3 survived the
  // reset, the count would be 0 by 4.25.
  controller->ShowTimedMessage("B", 3.f);
  // A's expiry at 3 s would have taken B's count; B must live its own 3 s.
  RunTo(4.25f);
  EXPECT_EQ(controller->checkCount(), 1);
  EXPECT_EQ(text->text, "B");
  RunTo(4.75f);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(controller->checkCount(), 0) << "never below zero";
}

TEST_F(TimedMessages, WithoutATextWidgetNothingHappens) {
  controller->messageText = nullptr;
  controller->ShowTimedMessage("lost");
  Frames(20, kDt);
  EXPECT_EQ(controller->checkCount(), 0);
  EXPECT_EQ(text->text, "");
}

}  // namespace
}  // namespace sky
