/*
 * Checks that a trigger's completion hook fires once for each Show(), whether or not an
 * interstitial can appear. When one does appear, the trigger waits and completes on its close;
 * when none can, it completes inside Show(). Callers can therefore continue their flow from the
 * hook alone. The tests count completions and also look at the facade's listener count, because a
 * listener left behind would complete twice or call a removed trigger.
 */
#include "ads/AdFixture.h"
#include "ads/ShowInterstitialAds.h"

namespace sky {
namespace {

class ShowInterstitialAdsTest : public test::AdFixture {
 protected:
  // Adds only the trigger. The ad and the facade are left to each test, so that a test can leave
  // one of them out.
  ShowInterstitialAds* Make() {
    trigger = scene->CreateObject("Trigger")->AddComponent<ShowInterstitialAds>();
    trigger->InterstitialAds_Completed.Add([this] { ++completed; });
    return trigger;
  }
  ShowInterstitialAds* trigger = nullptr;
  int completed = 0;
};

TEST_F(ShowInterstitialAdsTest, OnAndroidItCompletesWhenTheInterstitialIsClosed) {
  SelfAdInterstitial* interstitial = AddInterstitial();
  AddFacade();
  Make();
  Frames(1);
  trigger->Show();
  EXPECT_TRUE(interstitial->IsShowing());
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(trigger->IsWaiting());
  interstitial->btnClose->Press();
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(trigger->IsWaiting());
  // Shown directly rather than through the trigger, so this close must not count as a completion.
  interstitial->Show();
  interstitial->btnClose->Press();
  EXPECT_EQ(completed, 1) << "the listener left with the first close";
  trigger->Show();
  interstitial->btnClose->Press();
  EXPECT_EQ(completed, 2) << "a fresh listener for a fresh Show()";
}

TEST_F(ShowInterstitialAdsTest, CompletesAtOnceWhenNoInterstitialCanShow) {
  struct Row {
    const char* name;
    RuntimePlatform platform;
    bool facade;
    bool network;
    bool houseInterstitial;
    bool paused;
  };
  // Each row changes one thing from the working set-up, Android with a running trigger, a facade
  // in house mode and a house interstitial, so a failure points at a single condition.
  const Row rows[] = {
      {"desktop", RuntimePlatform::LinuxPlayer, true, false, true, false},
      {"windows", RuntimePlatform::WindowsPlayer, true, false, true, false},
      {"no facade", RuntimePlatform::Android, false, false, true, false},
      {"network mode: never ready", RuntimePlatform::Android, true, true, true, false},
      {"paused", RuntimePlatform::Android, true, false, true, true},
      {"house mode without a house interstitial", RuntimePlatform::Android, true, false, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    scene = std::make_unique<Scene>();
    ads = scene->CreateObject("Ads");
    // The counter belongs to the fixture and outlives the replaced scene, so it is cleared for
    // each row.
    completed = 0;
    Application::SetPlatformForTests(r.platform);
    SelfAdInterstitial* interstitial = r.houseInterstitial ? AddInterstitial() : nullptr;
    if (r.facade) AddFacade(!r.network);
    Make();
    if (r.paused) trigger->Pause();
    Frames(1);
    trigger->Show();
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(trigger->IsWaiting());
    if (interstitial) {
      EXPECT_FALSE(interstitial->IsShowing());
    }
  }
}

TEST_F(ShowInterstitialAdsTest, ARemovedTriggerIsNotCalledOnClose) {
  SelfAdInterstitial* interstitial = AddInterstitial();
  AdSystem* f = AddFacade();
  Make();
  Frames(1);
  trigger->Show();
  Scene::Destroy(trigger->GetObject());
  Frames(1);
  // The ad is still up and its close comes next, so the listener must already be gone or it would
  // call into a removed object.
  EXPECT_EQ(f->InterstitialAds_Closed.Count(), 0u);
  interstitial->btnClose->Press();
  EXPECT_EQ(completed, 0);
}

}  // namespace
}  // namespace sky
