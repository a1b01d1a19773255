#include "ads/AdFixture.h"
#include "ads/AdSystem.h"

namespace sky {
namespace {

using AdSystemTest = test::AdFixture;

TEST_F(AdSystemTest, ASecondFacadeRemovesItselfAndTheFirstKeepsServing) {
  SelfAdBanner* banner = AddBanner();
  AdSystem* first = AddFacade();
  Object* other = scene->CreateObject("Other Ads");
  AddFacade(true, other);
  Frames(2);
  EXPECT_EQ(AdSystem::instance.Get(), first);
  EXPECT_EQ(scene->Find("Other Ads"), nullptr);
  first->ShowBannerAd("Game Playing");
  EXPECT_TRUE(banner->IsShowing());
  EXPECT_TRUE(first->BannerShowing("anything"));
}

TEST_F(AdSystemTest, TheFacadeSurvivesASceneChange) {
  AddFacade();
  Frames(1);
  scene->ChangeScene([](Scene& s) { s.CreateObject("Next"); });
  Frames(2);
  ASSERT_TRUE(AdSystem::instance);
  EXPECT_EQ(AdSystem::instance->GetObject()->name, "Ads");
  EXPECT_NE(scene->Find("Next"), nullptr);
}

TEST_F(AdSystemTest, HouseModeServesTheHouseAdsForAnyName) {
  SelfAdBanner* banner = AddBanner();
  SelfAdInterstitial* interstitial = AddInterstitial();
  AdSystem* f = AddFacade();
  Frames(1);
  EXPECT_TRUE(f->IsPreInitialized());
  EXPECT_TRUE(f->InterstitialReady("a name no list holds"));
  EXPECT_TRUE(f->IsRewardBasedVideoAdLoaded());
  f->ShowBannerAd("Level Transit");
  f->ShowInterstitialAd("Game Ended");
  EXPECT_TRUE(banner->IsShowing());
  EXPECT_TRUE(interstitial->IsShowing());
  f->DestroyBannerAd("Level Transit");
  f->DestroyInterstitialAd("Game Ended");
  EXPECT_FALSE(f->BannerShowing("Level Transit"));
  EXPECT_FALSE(interstitial->IsShowing());
  EXPECT_TRUE(f->bannerAdUnits.empty()) << "the tables are for the network mode only";
}

TEST_F(AdSystemTest, NetworkModeWithInternetKeepsTablesAndShowsNothing) {
  SelfAdBanner* banner = AddBanner();
  SelfAdInterstitial* interstitial = AddInterstitial();
  AddRewarded();
  AdSystem* f = AddFacade(false, nullptr,
                          {{"Level Transit", "b-1"}, {"", "b-2"}, {"Game Playing", ""}, {"Extra", "b-3"}},
                          {{"Level Completed", ""}, {"Game Ended", "i-1"}});
  Frames(1);
  EXPECT_FALSE(f->selfAd);
  EXPECT_FALSE(f->IsPreInitialized());
  EXPECT_EQ(f->bannerAdUnits, (std::map<std::string, std::string>{{"Level Transit", "b-1"}, {"Extra", "b-3"}}));
  EXPECT_EQ(f->interstitialAdUnits, (std::map<std::string, std::string>{{"Game Ended", "i-1"}}));
  int rewardedEvents = 0;
  f->RewardBasedVideoAds_Loaded.Add([&] { ++rewardedEvents; });
  f->RewardBasedVideoAds_Started.Add([&] { ++rewardedEvents; });
  f->ShowBannerAd("Level Transit");
  f->ShowInterstitialAd("Game Ended");
  f->LoadRewardBasedVideoAd();
  f->ShowRewardBasedVideoAd();
  EXPECT_FALSE(banner->IsShowing());
  EXPECT_FALSE(f->BannerShowing("Level Transit"));
  EXPECT_FALSE(interstitial->IsShowing());
  EXPECT_FALSE(f->InterstitialReady("Game Ended"));
  EXPECT_FALSE(f->IsRewardBasedVideoAdLoaded());
  EXPECT_EQ(rewardedEvents, 0);
  EXPECT_EQ(Time::TimeScale(), 1.f);
}

TEST_F(AdSystemTest, NetworkModeWithoutInternetEndsInHouseModeWithoutHouseAds) {
  Application::SetInternetReachabilityForTests(NetworkReachability::NotReachable);
  SelfAdBanner* banner = AddBanner();
  AddRewarded();
  AdSystem* f = AddFacade(false, nullptr, {{"Level Transit", "b-1"}});
  Frames(1);
  EXPECT_TRUE(f->selfAd);
  EXPECT_TRUE(f->IsPreInitialized());
  EXPECT_FALSE(f->selfAdBanner) << "looked up only when the facade starts in house mode";
  EXPECT_EQ(f->bannerAdUnits.size(), 1u);
  f->ShowBannerAd("Level Transit");
  f->ShowRewardBasedVideoAd();
  EXPECT_FALSE(banner->IsShowing());
  EXPECT_FALSE(f->BannerShowing("Level Transit"));
  EXPECT_EQ(Time::TimeScale(), 1.f);
  EXPECT_TRUE(f->InterstitialReady("Game Ended"));
  EXPECT_TRUE(f->IsRewardBasedVideoAdLoaded());
}

TEST_F(AdSystemTest, EitherEndOfTheRewardedAdPutsTheTimeScaleToOne) {
  for (bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "skipped" : "rewarded");
    scene = std::make_unique<Scene>();
    ads = scene->CreateObject("Ads");
    SelfAdRewardBasedVideo* rewarded = AddRewarded();
    AdSystem* f = AddFacade();
    std::vector<std::string> order;
    f->RewardBasedVideoAds_Started.Add([&] { order.push_back("started " + std::to_string(Time::TimeScale())); });
    f->RewardBasedVideoAds_Rewarded.Add([&] { order.push_back("rewarded " + std::to_string(Time::TimeScale())); });
    f->RewardBasedVideoAds_Closed.Add([&] { order.push_back("closed " + std::to_string(Time::TimeScale())); });
    Frames(1);
    Time::SetTimeScale(0.3f);
    f->ShowRewardBasedVideoAd();
    EXPECT_TRUE(rewarded->IsShowing());
    EXPECT_EQ(Time::TimeScale(), 0.f);
    if (skip) {
      Frames(60);
      rewarded->btnSkip->Press();
    } else {
      Frames(310);
    }
    EXPECT_EQ(Time::TimeScale(), 1.f) << "not the 0.3 from before the ad";
    // The facade's own listeners hear the outcome while the game is still paused.
    EXPECT_EQ(order, (std::vector<std::string>{"started 0.000000", skip ? "closed 0.000000" : "rewarded 0.000000"}));
  }
}

TEST_F(AdSystemTest, TheHouseInterstitialCloseIsRelayed) {
  SelfAdInterstitial* interstitial = AddInterstitial();
  AdSystem* f = AddFacade();
  int closed = 0;
  f->InterstitialAds_Closed.Add([&] { ++closed; });
  Frames(1);
  f->ShowInterstitialAd("Game Ended");
  interstitial->btnClose->Press();
  EXPECT_EQ(closed, 1);
}

TEST_F(AdSystemTest, WithoutHouseAdsRequestsDoNothing) {
  AdSystem* f = AddFacade();
  Frames(1);
  f->ShowBannerAd("Level Transit");
  f->ShowInterstitialAd("Game Ended");
  f->ShowRewardBasedVideoAd();
  EXPECT_FALSE(f->BannerShowing("Level Transit"));
  EXPECT_FALSE(f->HasHouseInterstitial());
  EXPECT_FALSE(f->HasHouseRewardBasedVideo());
  EXPECT_EQ(Time::TimeScale(), 1.f);
  EXPECT_TRUE(f->GetFailureMessage().empty());
}

TEST_F(AdSystemTest, RemovingTheFacadeTakesTheHouseAdsDown) {
  SelfAdBanner* banner = AddBanner();
  SelfAdRewardBasedVideo* rewarded = AddRewarded();
  Object* holder = banner->imageHolder->GetObject();
  Object* rewardedHolder = rewarded->imageHolder->GetObject();
  // The holders live elsewhere here, so they outlast the facade.
  holder->SetParent(nullptr);
  rewardedHolder->SetParent(nullptr);
  AdSystem* f = AddFacade();
  Frames(1);
  f->ShowBannerAd("Game Playing");
  f->ShowRewardBasedVideoAd();
  Scene::Destroy(ads);
  Frames(1);
  EXPECT_FALSE(AdSystem::instance);
  EXPECT_FALSE(holder->ActiveSelf());
  EXPECT_FALSE(rewardedHolder->ActiveSelf());
}

TEST_F(AdSystemTest, TheRewardedReannouncementCountsGameTime) {
  AddRewarded();
  AdSystem* f = AddFacade();
  int loaded = 0;
  f->RewardBasedVideoAds_Loaded.Add([&] { ++loaded; });
  Frames(1);
  f->rbvCheckLoadedInterval = 1.f;
  f->InitializeRewardBasedVideoAds("Refill Health and Ammo", "");
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(f->needRBV);
  Frames(1);  // the timer starts at 0: announced on the first frame
  EXPECT_EQ(loaded, 2);
  Time::SetTimeScale(0.f);
  Frames(180);
  EXPECT_EQ(loaded, 2) << "stands still while the game is paused";
  Time::SetTimeScale(1.f);
  Frames(125);
  EXPECT_EQ(loaded, 4);
}

}  // namespace
}  // namespace sky
