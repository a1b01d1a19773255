/*
 * Tests a clock widget against a pinned time of day, so that the text and the fading come out the
 * same on each run. The fixture fixes the shared Clock, builds the widget and runs the one frame
 * that hides it. Tests then show it, move the pinned time and step frames. TearDown must release
 * the Clock, as it is static and outlives the fixture.
 */
#include <optional>

#include "hud/PulsingClock.h"
#include "platform/Clock.h"
#include "platform/Object.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

class PulsingClockTest : public test::SceneFixture {
 protected:
  void SetUp() override {
    // With an offset of zero local time equals UTC, so the hours set here are the hours displayed.
    Clock::SetFixedOffsetHours(0.0);
    Clock::SetFixedUtc(DateTime{2024, 1, 2, 9, 5, 3});
    Object* o = scene->CreateObject("clock");
    text = scene->CreateObject("time", o)->AddComponent<Text>();
    clock = o->AddComponent<PulsingClock>();
    clock->txtClock = text;
    Frames(1);  // the first frame hides it
  }
  void TearDown() override {
    Clock::SetFixedUtc(std::nullopt);
    Clock::SetFixedOffsetHours(std::nullopt);
  }

  Text* text = nullptr;
  PulsingClock* clock = nullptr;
};

TEST_F(PulsingClockTest, StartsHiddenAndToggles) {
  EXPECT_FALSE(clock->IsShown());
  EXPECT_FALSE(text->GetObject()->ActiveSelf());
  clock->ToggleClock();
  EXPECT_TRUE(clock->IsShown());
  EXPECT_TRUE(text->GetObject()->ActiveSelf());
  clock->ToggleClock();
  EXPECT_FALSE(text->GetObject()->ActiveSelf());
  clock->txtClock = nullptr;
  clock->ShowClock(true);
  // Without a text widget the request to show is refused, and the alpha reads -1, a value no
  // visible text has.
  EXPECT_FALSE(clock->IsShown()) << "nothing to show it in";
  EXPECT_FLOAT_EQ(clock->GetTextAlpha(), -1.f);
}

TEST_F(PulsingClockTest, ShowsTheHourOfTheDayInTwentyFourHours) {
  struct Case {
    DateTime local;
    const char* expected;
  };
  const Case cases[] = {
      {{2024, 1, 2, 9, 5, 3}, "09:05:03"},
      {{2024, 1, 2, 21, 5, 3}, "21:05:03"},
      {{2024, 1, 2, 0, 0, 0}, "00:00:00"},
  };
  clock->ShowClock(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Clock::SetFixedUtc(c.local);
    Frames(1);
    EXPECT_EQ(text->text, c.expected);
  }
}

TEST_F(PulsingClockTest, FlashesWhenTheSecondChangesAndFadesEveryFrame) {
  text->SetAlpha(0.2f);
  clock->ShowClock(true);
  // The first frame counts as a new second and lifts the alpha from 0.2 to 0.75. Each further
  // frame within that second keeps nine tenths: 0.75 * 0.9 = 0.675, then 0.675 * 0.9 = 0.6075.
  const float expected[] = {0.75f, 0.675f, 0.6075f};
  for (float e : expected) {
    Frames(1);
    EXPECT_NEAR(clock->GetTextAlpha(), e, 1e-6f);
  }
  Clock::SetFixedUtc(DateTime{2024, 1, 2, 9, 5, 4});
  Frames(1);
  // The flash sets the alpha afresh and does not add to the faded 0.6075.
  EXPECT_NEAR(clock->GetTextAlpha(), 0.75f, 1e-6f);
  EXPECT_EQ(text->text, "09:05:04");
}

TEST_F(PulsingClockTest, HiddenClockLeavesTheWidgetAlone) {
  text->text = "x";
  text->SetAlpha(0.3f);
  Frames(3);
  EXPECT_EQ(text->text, "x");
  EXPECT_FLOAT_EQ(text->Alpha(), 0.3f);
}

}  // namespace
}  // namespace sky
