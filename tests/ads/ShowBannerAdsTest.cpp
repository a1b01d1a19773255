/*
 * Checks the trigger that asks the facade for a banner on a timer, renews it, and takes it down on
 * pause or removal. Make() builds the banner, the facade and the trigger in one scene and sets the
 * trigger's options before any frame runs, so the first frame already sees them. Tests that try
 * several settings replace the whole scene for each one. The periods are in seconds and a frame is
 * 1/60 s, so frame counts are chosen to land just before or well past a period.
 */
#include "ads/AdFixture.h"
#include "ads/ShowBannerAds.h"

namespace sky {
namespace {

class ShowBannerAdsTest : public test::AdFixture {
 protected:
  ShowBannerAds* Make(float checkPeriod = 2.f, float renewPeriod = 0.f, bool checkOnStart = false,
                      bool pauseOnStart = false) {
    banner = AddBanner();
    AddFacade();
    trigger = scene->CreateObject("Trigger")->AddComponent<ShowBannerAds>();
    trigger->adUnitName = "Game Playing";
    trigger->checkPeriod = checkPeriod;
    trigger->renewPeriod = renewPeriod;
    trigger->checkOnStart = checkOnStart;
    trigger->pauseOnStart = pauseOnStart;
    return trigger;
  }
  SelfAdBanner* banner = nullptr;
  ShowBannerAds* trigger = nullptr;
};

TEST_F(ShowBannerAdsTest, TheFirstCheckComesJustAfterThePeriodOnRealTime) {
  // The sign of the period makes no difference: 2 and -2 both bring the banner up on frame 122 and
  // not before.
  for (float period : {2.f, -2.f}) {
    SCOPED_TRACE(period);
    scene = std::make_unique<Scene>();
    // The old object went with the scene just replaced, so ads has to point into the new one
    // before Make() adds a banner.
    ads = scene->CreateObject("Ads");
    Make(period);
    Time::SetTimeScale(0.f);
    Frames(121);  // 2 s past the first frame: the timer is at 0, not below it
    EXPECT_FALSE(banner->IsShowing());
    Frames(1);
    EXPECT_TRUE(banner->IsShowing());
    EXPECT_TRUE(trigger->IsBannerShowing());
  }
}

TEST_F(ShowBannerAdsTest, RenewalTakesTheBannerDownAndUpInOneFrame) {
  Make(2.f, 1.f, true);
  Frames(2);
  ASSERT_TRUE(banner->IsShowing());
  ASSERT_EQ(banner->currentIndex, 0);
  // 70 frames are about 1.17 s, longer than the renew period of 1 s, so one renewal falls inside
  // the loop. Asserting after every frame would catch a gap of even one frame between the old
  // banner and the new.
  for (int f = 0; f < 70; ++f) {
    Frames(1);
    ASSERT_TRUE(banner->IsShowing()) << "frame " << f;
  }
  EXPECT_EQ(banner->currentIndex, 1) << "the renewed banner picks at once, well before its 20 s";
}

TEST_F(ShowBannerAdsTest, ARenewPeriodOfZeroOrLessNeverRenews) {
  for (float renew : {0.f, -1.f}) {
    SCOPED_TRACE(renew);
    scene = std::make_unique<Scene>();
    ads = scene->CreateObject("Ads");
    Make(2.f, renew, true);
    Frames(300);
    EXPECT_TRUE(banner->IsShowing());
    EXPECT_EQ(banner->currentIndex, 0);
  }
}

TEST_F(ShowBannerAdsTest, CheckOnStartWithPauseOnStartLeavesTheBannerUpAndPaused) {
  Make(2.f, 0.f, true, true);
  Frames(1);
  EXPECT_TRUE(banner->IsShowing());
  EXPECT_TRUE(trigger->IsPaused());
  // The banner is taken down without the trigger's part. The 300 frames that follow are 5 s, more
  // than two check periods, so a running timer would have brought it back.
  banner->Destroy();
  Frames(300);
  EXPECT_FALSE(banner->IsShowing()) << "a paused trigger asks for nothing";
}

TEST_F(ShowBannerAdsTest, PauseTakesTheBannerDownAndResumeAsksAtOnce) {
  Make(2.f, 0.f, true);
  Frames(1);
  trigger->Pause();
  EXPECT_FALSE(banner->IsShowing());
  Frames(300);
  EXPECT_FALSE(banner->IsShowing());
  // No frame runs between this call and the check, so the banner has to come up inside Resume()
  // itself.
  trigger->Resume();
  EXPECT_TRUE(banner->IsShowing());
  EXPECT_FALSE(trigger->IsPaused());
}

TEST_F(ShowBannerAdsTest, DirectModeWithAnIdNeverShows) {
  struct Row {
    bool direct;
    const char* id;
    bool shows;
  };
  // Direct mode together with an id is the one combination that keeps the banner down; the last
  // row shows that an id outside direct mode does no harm.
  const Row rows[] = {{true, "direct-unit", false}, {true, "", true}, {false, "direct-unit", true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.direct << " '" << r.id << "'");
    scene = std::make_unique<Scene>();
    ads = scene->CreateObject("Ads");
    Make(0.5f);
    trigger->ForceDirectBanner(r.direct);
    trigger->SetDirectAdUnitID(r.id);
    // One second, twice the check period of 0.5 s, so a check has surely come by now.
    Frames(60);
    EXPECT_EQ(banner->IsShowing(), r.shows);
  }
}

TEST_F(ShowBannerAdsTest, WithoutAFacadeOrANameNothingIsAsked) {
  banner = AddBanner();
  auto* t = scene->CreateObject("Trigger")->AddComponent<ShowBannerAds>();
  t->checkOnStart = true;
  Frames(200);
  EXPECT_FALSE(t->IsBannerShowing());
  EXPECT_FALSE(banner->IsShowing());
  // From here the facade exists, so the name alone decides the outcome of the direct call below.
  AddFacade();
  t->SetAdUnitName("");
  t->CheckShowBanner();
  EXPECT_FALSE(banner->IsShowing());
}

TEST_F(ShowBannerAdsTest, RemovingTheTriggerTakesItsBannerDown) {
  Make(2.f, 0.f, true);
  Frames(1);
  ASSERT_TRUE(banner->IsShowing());
  Scene::Destroy(trigger->GetObject());
  Frames(1);
  EXPECT_FALSE(banner->IsShowing());
}

}  // namespace
}  // namespace sky
