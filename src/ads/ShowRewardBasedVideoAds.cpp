/*
 * Runs one rewarded attempt at a time against the ad facade. Show() settles at once when no ad can
 * appear; otherwise it listens on both the rewarded and the closed hook and starts the ad.
 * Whichever fires first ends the wait: RemoveListeners() withdraws the pair, then this component's
 * matching hook is invoked. OnDestroy() uses the same removal.
 */
#include "ads/ShowRewardBasedVideoAds.h"

#include "ads/AdSystem.h"
#include "platform/Application.h"
#include "platform/SceneOperations.h"

namespace sky {

SKY_OPERATIONS(ShowRewardBasedVideoAds) { ops.Add("Show", &ShowRewardBasedVideoAds::Show); }

void ShowRewardBasedVideoAds::Fields(FieldVisitor& v) {
  v("adUnitName", adUnitName);
  v("forcedLoadOnStart", forcedLoadOnStart);
  v("forcedLoadWhenVisible", forcedLoadWhenVisible);
  v("RewardBasedVideo_Rewarded", RewardBasedVideo_Rewarded);
  v("RewardBasedVideo_Closed", RewardBasedVideo_Closed);
}

void ShowRewardBasedVideoAds::Start() {
  if (forcedLoadOnStart) ReloadRBV();
}

void ShowRewardBasedVideoAds::OnBecameVisible() {
  if (forcedLoadWhenVisible) ReloadRBV();
}

void ShowRewardBasedVideoAds::OnDestroy() { RemoveListeners(); }

void ShowRewardBasedVideoAds::ReloadRBV() {
  if (AdSystem* ads = AdSystem::instance.Get()) ads->LoadRewardBasedVideoAd();
}

bool ShowRewardBasedVideoAds::IsLoaded() const {
  AdSystem* ads = AdSystem::instance.Get();
  return ads && ads->selfAd;
}

void ShowRewardBasedVideoAds::Show() {
  AdSystem* ads = AdSystem::instance.Get();
  if (Application::IsDesktopPlayer() || !ads || !ads->selfAd) {
    RewardBasedVideo_Rewarded.Invoke();  // the reward without an ad
    return;
  }
  if (!ads->HasHouseRewardBasedVideo()) {
    // No house rewarded ad would ever end: the attempt ends at once, without reward.
    RewardBasedVideo_Closed.Invoke();
    return;
  }
  // A Show() during a wait replaces it. Without this the old tokens would be overwritten and their
  // listeners could no longer be removed.
  RemoveListeners();
  Ref<ShowRewardBasedVideoAds> self = this;
  rewardedToken = ads->RewardBasedVideoAds_Rewarded.Add([self] {
    if (self) self->CompletionAction();
  });
  closedToken = ads->RewardBasedVideoAds_Closed.Add([self] {
    if (self) self->CloseAction();
  });
  ads->ShowRewardBasedVideoAd();
}

void ShowRewardBasedVideoAds::CompletionAction() {
  // Both listeners go first, so a close that follows the reward is not reported as an attempt
  // without reward, and a handler that calls Show() keeps its new listeners.
  RemoveListeners();
  RewardBasedVideo_Rewarded.Invoke();
}

void ShowRewardBasedVideoAds::CloseAction() {
  RemoveListeners();
  RewardBasedVideo_Closed.Invoke();
}

void ShowRewardBasedVideoAds::RemoveListeners() {
  if (AdSystem* ads = AdSystem::instance.Get()) {
    if (rewardedToken != 0) ads->RewardBasedVideoAds_Rewarded.Remove(rewardedToken);
    if (closedToken != 0) ads->RewardBasedVideoAds_Closed.Remove(closedToken);
  }
  // Cleared even when the facade is gone, so IsWaiting() turns false and a repeated call removes
  // nothing.
  rewardedToken = closedToken = 0;
}

}  // namespace sky
