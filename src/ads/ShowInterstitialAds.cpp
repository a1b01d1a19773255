/*
 * Ties one interstitial placement to the shared ad facade, from the load request to the report
 * that the ad is over. Show() either completes at once or adds a listener to the facade's close
 * hook and then asks for the ad. The close leads to CompletionAction(), which withdraws that
 * listener and reports completion. closedTokens holds the waits in progress, so OnDestroy() can
 * withdraw them.
 */
#include "ads/ShowInterstitialAds.h"

#include <memory>

#include "ads/AdSystem.h"
#include "platform/Application.h"

namespace sky {

void ShowInterstitialAds::Fields(FieldVisitor& v) {
  v("adUnitName", adUnitName);
  v("forcedLoadOnStart", forcedLoadOnStart);
  v("forcedLoadWhenVisible", forcedLoadWhenVisible);
  v("paused", paused);
}

void ShowInterstitialAds::Start() {
  if (forcedLoadOnStart) ReloadInsterstitial();
}

void ShowInterstitialAds::OnBecameVisible() {
  if (forcedLoadWhenVisible) ReloadInsterstitial();
}

void ShowInterstitialAds::OnDestroy() {
  // The facade outlives placements; it must not call into a removed one.
  if (AdSystem::instance)
    for (Hook<>::Token token : closedTokens) AdSystem::instance->InterstitialAds_Closed.Remove(token);
  closedTokens.clear();
}

void ShowInterstitialAds::ReloadInsterstitial() {
  AdSystem* ads = AdSystem::instance.Get();
  if (ads && !ads->selfAd)
    ads->LoadInterstitialAd(adUnitName, ads->InterstitialAds_Loaded, ads->InterstitialAds_Closed,
                            ads->InterstitialAds_FailedLoad);
}

void ShowInterstitialAds::Show() {
  AdSystem* ads = AdSystem::instance.Get();
  // In house mode without a house interstitial no close would ever come.
  if (Application::IsDesktopPlayer() || !ads || !ads->InterstitialReady(adUnitName) || paused ||
      (ads->selfAd && !ads->HasHouseInterstitial())) {
    InterstitialAds_Completed.Invoke();
    return;
  }
  Ref<ShowInterstitialAds> self = this;
  // The callback needs its own token, which exists only once Add() has returned. Both therefore
  // share one heap cell; a token captured by value would stay 0.
  auto token = std::make_shared<Hook<>::Token>(0);
  *token = ads->InterstitialAds_Closed.Add([self, token] {
    if (self) self->CompletionAction(*token);
  });
  // Recorded before the ad is asked for, so a close reported from inside ShowInterstitialAd()
  // still finds its token to erase.
  closedTokens.push_back(*token);
  ads->ShowInterstitialAd(adUnitName);
}

void ShowInterstitialAds::CompletionAction(Hook<>::Token token) {
  if (AdSystem::instance) AdSystem::instance->InterstitialAds_Closed.Remove(token);
  // The wait is struck off before the hook fires, so a handler may call Show() again and the new
  // wait is kept.
  std::erase(closedTokens, token);
  InterstitialAds_Completed.Invoke();
}

}  // namespace sky
