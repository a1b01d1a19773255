/*
 * Runs a house rewarded ad through its 5 s count-down with the time scale at 0, so progress can
 * come only from real time. Make() hooks both outcomes into one event list, each stamped with the
 * frames passed since the set-up. The tests then step frames of 1/60 s, press buttons or call
 * Show() and Destroy(), and read the list to see which outcome came, how often and when. The last
 * test needs no scene and checks the reward table alone.
 */
#include "ads/AdFixture.h"
#include "ads/SelfAdRewardBasedVideo.h"

namespace sky {
namespace {

class SelfAdRewardBasedVideoTest : public test::AdFixture {
 protected:
  void Make(bool autoReward) {
    ad = AddRewarded(autoReward);
    ad->SelfRewardBasedVideo_Rewarded.Add([this] { events.push_back("rewarded @" + std::to_string(Frame())); });
    ad->SelfRewardBasedVideo_Closed.Add([this] { events.push_back("closed @" + std::to_string(Frame())); });
    Frames(1);
    // Taken after the first frame and just before the tests call Show(), so an event's frame
    // number is also the number of frames since the ad went up.
    start = Time::FrameCount();
    Time::SetTimeScale(0.f);  // the facade pauses the game while the ad is up
  }
  std::uint64_t Frame() const { return Time::FrameCount() - start; }
  // The count-down text at each second boundary, frames of 1/60 s.
  std::vector<std::string> CountdownBySecond(int seconds) {
    // The text is read before the 60 frames are stepped, so each entry is what stood at the start
    // of its second, and the call ends a full second after the last read.
    std::vector<std::string> texts;
    for (int s = 0; s < seconds; ++s) {
      texts.push_back(ad->txtCountdown->text);
      Frames(60);
    }
    return texts;
  }
  bool Active(const Ref<Button>& b) const { return b->GetObject()->ActiveSelf(); }

  SelfAdRewardBasedVideo* ad = nullptr;
  std::vector<std::string> events;
  std::uint64_t start = 0;
};

TEST_F(SelfAdRewardBasedVideoTest, CountsDownOnRealTimeAndRewardsAfterTheDuration) {
  Make(true);
  EXPECT_FALSE(ad->imageHolder->GetObject()->ActiveSelf());
  ad->Show();
  EXPECT_TRUE(ad->IsShowing());
  EXPECT_TRUE(Active(ad->btnSkip));
  EXPECT_FALSE(Active(ad->btnClose));
  EXPECT_EQ(ad->imageHolder->sprite.Get(), ad->rbvImageList[0].spriteLandscape.Get());
  Frames(1);  // the frames of a second have their boundaries one frame late from here
  EXPECT_EQ(CountdownBySecond(5), (std::vector<std::string>{"5", "4", "3", "2", "1"}));
  ASSERT_EQ(events.size(), 1u);
  // rfind with position 0 matches only at the start, so this tests the prefix and ignores the
  // frame number after it.
  EXPECT_EQ(events[0].rfind("rewarded", 0), 0u);
  // 5 s of real time at 1/60 s a frame: the wait ends on the first frame past 300.
  const int frame = std::stoi(events[0].substr(events[0].find('@') + 1));
  EXPECT_GE(frame, 300);
  EXPECT_LE(frame, 302);
  EXPECT_TRUE(ad->IsRewarded());
  EXPECT_FALSE(ad->IsShowing());
  Frames(120);
  EXPECT_EQ(events.size(), 1u) << "one outcome a showing";
}

TEST_F(SelfAdRewardBasedVideoTest, SkipAtSecondTwoClosesWithoutRewardAndFreezesTheCountdown) {
  Make(true);
  ad->Show();
  // 121 frames are about 2.02 s, so two whole seconds are gone and 5 - 2 = 3 is on display.
  Frames(121);  // just past second 2: the count-down reads 3
  ASSERT_EQ(ad->txtCountdown->text, "3");
  ad->btnSkip->Press();
  EXPECT_FALSE(ad->IsShowing());
  EXPECT_FALSE(ad->IsRewarded());
  Frames(300);
  EXPECT_EQ(ad->txtCountdown->text, "3");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].rfind("closed", 0), 0u);
}

TEST_F(SelfAdRewardBasedVideoTest, WithoutAutomaticRewardTheCloseButtonWaitsForItsPress) {
  Make(false);
  ad->Show();
  Frames(1);
  EXPECT_EQ(CountdownBySecond(5), (std::vector<std::string>{"5", "4", "3", "2", "1"}));
  // 1 + 300 frames have run since Show(); these three carry the ad safely past the 5 s mark, where
  // the buttons swap.
  Frames(3);
  EXPECT_FALSE(Active(ad->btnSkip));
  EXPECT_TRUE(Active(ad->btnClose));
  EXPECT_TRUE(ad->IsShowing());
  Frames(60);
  EXPECT_EQ(ad->txtCountdown->text, "") << "blank a second after it showed 1";
  Frames(600);
  EXPECT_TRUE(events.empty()) << "nothing fires before the press";
  ad->btnClose->Press();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].rfind("rewarded", 0), 0u);
  EXPECT_TRUE(ad->IsRewarded());
  EXPECT_FALSE(ad->IsShowing());
}

TEST_F(SelfAdRewardBasedVideoTest, WithoutCloseButtonTheRewardComesWhenTheTimeIsUp) {
  Make(false);
  // Automatic reward is off, but with no button to press the ad could never end, so the reward has
  // to come by itself.
  ad->btnClose = nullptr;
  ad->Show();
  Frames(305);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].rfind("rewarded", 0), 0u);
}

TEST_F(SelfAdRewardBasedVideoTest, ASecondShowWhileUpRestartsNothing) {
  Make(true);
  ad->Show();
  Frames(120);
  ad->Show();
  EXPECT_EQ(ad->txtCountdown->text, "3");
  // 120 + 185 = 305 frames since the first Show(), about 5.08 s. Had the second call restarted the
  // wait, only 185 frames would count and no event would be there yet.
  Frames(185);
  ASSERT_EQ(events.size(), 1u) << "the reward still comes 5 s after the first Show()";
}

TEST_F(SelfAdRewardBasedVideoTest, DestroyFromOutsideEndsWithNeitherHook) {
  Make(true);
  ad->Show();
  Frames(60);
  ad->Destroy();
  // 60 + 400 frames go well past 5 s, so a wait that outlived Destroy() would have left an event.
  Frames(400);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(ad->IsShowing());
}

TEST_F(SelfAdRewardBasedVideoTest, WithoutAHolderEveryShowStartsTheCountdownAgain) {
  Make(true);
  ad->imageHolder = nullptr;
  ad->Show();
  // 100 frames are about 1.67 s: one whole second gone, so the text reads 4.
  Frames(100);
  ASSERT_EQ(ad->txtCountdown->text, "4");
  ad->Show();  // never marked as showing, so this one starts over
  EXPECT_EQ(ad->txtCountdown->text, "5");
  // 305 frames since the first Show() but only 205, about 3.4 s, since the second. The one event
  // must therefore belong to the first wait.
  Frames(205);
  ASSERT_EQ(events.size(), 1u) << "the outcome still fires when the first wait is up";
  EXPECT_EQ(events[0].rfind("rewarded", 0), 0u);
  EXPECT_FALSE(ad->IsShowing());
}

TEST(SelfAdRewardBasedVideoAmount, LastPairOfTheTypeCounts) {
  SelfAdRewardBasedVideo ad;
  ad.rewardTypeAmountList = {{"health", 10.f}, {"missiles", 3.f}, {"health", 25.f}};
  struct Row {
    const char* type;
    float amount;
  };
  // "health" is listed with 10 and later with 25, and the later pair wins. A type that is not in
  // the list gives -1.
  const Row rows[] = {{"health", 25.f}, {"missiles", 3.f}, {"gold", -1.f}, {"", -1.f}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    EXPECT_EQ(ad.RewardAmount(r.type), r.amount);
  }
}

}  // namespace
}  // namespace sky
