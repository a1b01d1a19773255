/*
 * Checks that each Show() of the rewarded trigger ends in exactly one outcome, rewarded or closed,
 * and that the game's time runs again afterwards. While the ad is up the facade holds the time
 * scale at 0 and the trigger listens to both facade hooks; the first outcome removes both
 * listeners. Where no ad can appear, the outcome comes within Show() and time is never left
 * stopped.
 */
#include "ads/AdFixture.h"
#include "ads/ShowRewardBasedVideoAds.h"

namespace sky {
namespace {

class ShowRewardBasedVideoAdsTest : public test::AdFixture {
 protected:
  ShowRewardBasedVideoAds* Make() {
    trigger = scene->CreateObject("Trigger")->AddComponent<ShowRewardBasedVideoAds>();
    // Both hooks write to one list, so a double outcome or a wrong order shows up in a single
    // comparison.
    trigger->RewardBasedVideo_Rewarded.Add([this] { outcomes.push_back("rewarded"); });
    trigger->RewardBasedVideo_Closed.Add([this] { outcomes.push_back("closed"); });
    return trigger;
  }
  ShowRewardBasedVideoAds* trigger = nullptr;
  std::vector<std::string> outcomes;
};

TEST_F(ShowRewardBasedVideoAdsTest, OnAndroidTheRewardComesWhenTheAdEndsAndTheGameResumes) {
  SelfAdRewardBasedVideo* rewarded = AddRewarded();
  AdSystem* f = AddFacade();
  Make();
  // -1 is no time scale the game uses here, so a listener that never ran cannot pass for one that
  // saw the paused value 0.
  float scaleAtReward = -1.f;
  trigger->RewardBasedVideo_Rewarded.Add([&] { scaleAtReward = Time::TimeScale(); });
  Frames(1);
  EXPECT_TRUE(trigger->IsLoaded());
  trigger->Show();
  EXPECT_TRUE(rewarded->IsShowing());
  EXPECT_EQ(Time::TimeScale(), 0.f);
  // 250 frames are about 4.2 s and the 60 after them make about 5.2 s, one reading on either side
  // of the 5 s wait.
  Frames(250);
  EXPECT_TRUE(outcomes.empty());
  Frames(60);
  EXPECT_EQ(outcomes, std::vector<std::string>{"rewarded"});
  EXPECT_EQ(scaleAtReward, 0.f) << "the reward lands while the game is still paused";
  EXPECT_EQ(Time::TimeScale(), 1.f);
  EXPECT_FALSE(trigger->IsWaiting());
  EXPECT_EQ(f->RewardBasedVideoAds_Rewarded.Count(), 0u) << "both listeners leave with the outcome";
  EXPECT_EQ(f->RewardBasedVideoAds_Closed.Count(), 0u);
}

TEST_F(ShowRewardBasedVideoAdsTest, ASecondShowRegistersFreshListeners) {
  SelfAdRewardBasedVideo* rewarded = AddRewarded();
  AdSystem* f = AddFacade();
  Make();
  Frames(1);
  trigger->Show();
  Frames(310);
  ASSERT_EQ(outcomes, std::vector<std::string>{"rewarded"});
  trigger->Show();
  // Exactly one listener: the first showing left none behind, and this one added its own.
  EXPECT_EQ(f->RewardBasedVideoAds_Closed.Count(), 1u);
  // Half a second in, long before the reward is due, so the skip can only give "closed".
  Frames(30);
  rewarded->btnSkip->Press();
  EXPECT_EQ(outcomes, (std::vector<std::string>{"rewarded", "closed"}));
  EXPECT_EQ(f->RewardBasedVideoAds_Closed.Count(), 0u);
  EXPECT_EQ(Time::TimeScale(), 1.f);
}

TEST_F(ShowRewardBasedVideoAdsTest, WhereNoAdCanShowTheOutcomeComesAtOnce) {
  struct Row {
    const char* name;
    RuntimePlatform platform;
    bool facade;
    bool network;
    bool houseRewarded;
    const char* outcome;
  };
  // Most obstacles still give the reward, so a player is not denied it where ads do not exist.
  // Only house mode with its rewarded ad absent counts as closed.
  const Row rows[] = {
      {"desktop: the reward without an ad", RuntimePlatform::LinuxPlayer, true, false, true, "rewarded"},
      {"windows", RuntimePlatform::WindowsPlayer, true, false, true, "rewarded"},
      {"no facade", RuntimePlatform::Android, false, false, true, "rewarded"},
      {"network mode", RuntimePlatform::Android, true, true, true, "rewarded"},
      {"house mode without a house rewarded ad", RuntimePlatform::Android, true, false, false, "closed"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    scene = std::make_unique<Scene>();
    ads = scene->CreateObject("Ads");
    outcomes.clear();
    Application::SetPlatformForTests(r.platform);
    SelfAdRewardBasedVideo* rewarded = r.houseRewarded ? AddRewarded() : nullptr;
    if (r.facade) AddFacade(!r.network);
    Make();
    Frames(1);
    trigger->Show();
    EXPECT_EQ(outcomes, std::vector<std::string>{r.outcome});
    EXPECT_EQ(Time::TimeScale(), 1.f);
    EXPECT_FALSE(trigger->IsWaiting());
    if (rewarded) {
      EXPECT_FALSE(rewarded->IsShowing());
    }
  }
}

}  // namespace
}  // namespace sky
