/*
 * Polls the ad facade for one named placement and requests it whenever it is not showing. Two
 * real-time timers drive this from Update: one for the regular check, one for renewing a banner
 * that is up. Pausing or destroying the component takes its banner down.
 */
#include "ads/ShowBannerAds.h"

#include <cmath>

#include "ads/AdSystem.h"
#include "platform/Time.h"

namespace sky {

void ShowBannerAds::Fields(FieldVisitor& v) {
  v("adUnitName", adUnitName);
  v("checkPeriod", checkPeriod);
  v("renewPeriod", renewPeriod);
  v("pauseOnStart", pauseOnStart);
  v("checkOnStart", checkOnStart);
  v("forcedDirect", forcedDirect);
  v("adUnitIDDirect", adUnitIDDirect);
  v("paused", paused);
  v("bannerTimer", bannerTimer);
  v("renewTimer", renewTimer);
}

void ShowBannerAds::Start() {
  if (Restoring()) return;  // timers and pause run on from the dump
  // The absolute value makes a period of -2 act as 2.
  bannerTimer = std::fabs(checkPeriod);
  renewTimer = std::fabs(renewPeriod);
  if (checkOnStart) CheckShowBanner();
  // After the check, so a banner it brought up stays up while paused.
  if (pauseOnStart) paused = true;
}

void ShowBannerAds::Update() {
  if (paused) return;
  // Real time, so banners keep working while the game is paused.
  const float dt = Time::UnscaledDeltaTime();
  // The renewal time runs only while the banner shows; a renewPeriod of zero or less turns renewal
  // off.
  if (renewPeriod > 0.f && IsBannerShowing()) {
    if (renewTimer < 0.f) {
      // Restarts the check as well, so it does not follow straight after the renewal.
      bannerTimer = std::fabs(checkPeriod);
      renewTimer = std::fabs(renewPeriod);
      RemoveBanner();
      CheckShowBanner();
    } else {
      renewTimer -= dt;
    }
  }
  if (bannerTimer < 0.f) {
    bannerTimer = std::fabs(checkPeriod);
    CheckShowBanner();
  } else {
    bannerTimer -= dt;
  }
}

void ShowBannerAds::OnDestroy() { RemoveBanner(); }

void ShowBannerAds::Pause() {
  paused = true;
  RemoveBanner();
}

void ShowBannerAds::Resume() {
  // Must come first, as CheckShowBanner does nothing while paused.
  paused = false;
  CheckShowBanner();
}

void ShowBannerAds::CheckShowBanner() {
  if (paused) return;
  // Direct mode with an empty ID still falls through to the named placement.
  if (forcedDirect && !adUnitIDDirect.empty()) return;
  AdSystem* ads = AdSystem::instance.Get();
  if (!ads || adUnitName.empty()) return;
  if (ads->BannerShowing(adUnitName)) return;
  ads->ShowBannerAd(adUnitName);
}

bool ShowBannerAds::IsBannerShowing() const {
  AdSystem* ads = AdSystem::instance.Get();
  return ads && !adUnitName.empty() && ads->BannerShowing(adUnitName);
}

void ShowBannerAds::RemoveBanner() {
  // The test also proves that the instance exists before it is used.
  if (IsBannerShowing()) AdSystem::instance->DestroyBannerAd(adUnitName);
}

void ShowBannerAds::ForcedBanner(const std::string&) {}

}  // namespace sky
