#include "ads/AdSystem.h"

#include "ads/SelfAdBanner.h"
#include "ads/SelfAdInterstitial.h"
#include "ads/SelfAdRewardBasedVideo.h"
#include "platform/Application.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace sky {

namespace {
// A house ad the scene switched off (its kind has no pictures) is not there to serve.
template <class Ad>
Ad* Serving(Ad* ad) {
  return ad && ad->Enabled() ? ad : nullptr;
}

// Maps are dumped as lists of name and value records; a copy carries them as they are.
template <class Value>
void VisitMap(FieldVisitor& v, std::string_view name, std::map<std::string, Value>& map) {
  v.BeginList(name);
  for (auto& [key, value] : map) {
    std::string k = key;
    v.BeginRecord("");
    v("key", k);
    v("value", value);
    v.EndRecord();
  }
  v.EndList();
}
}  // namespace

void AdSystem::Fields(FieldVisitor& v) {
  v("selfAd", selfAd);
  v("testingAd", testingAd);
  v("txtDebugMessage", txtDebugMessage);
  v("appName", appName);
  v("appID_real", appID_real);
  v("bannerList", bannerList);
  v("interstitialList", interstitialList);
  v("rbvNameAdUnit", rbvNameAdUnit);
  v("interstitialsRetryLimit", interstitialsRetryLimit);
  v("rewardBasedVideoRetryLimit", rewardBasedVideoRetryLimit);
  v("appID_test", appID_test);
  v("adunitid_Int_test", adunitid_Int_test);
  v("adunitid_Rbv_test", adunitid_Rbv_test);
  v("adunitid_Banner_test", adunitid_Banner_test);
  VisitMap(v, "bannerAdUnits", bannerAdUnits);
  VisitMap(v, "interstitialAdUnits", interstitialAdUnits);
  v("preInitialized", preInitialized);
  v("rbvName", rbvName);
  v("rbvAdUnitID", rbvAdUnitID);
  v("needRBV", needRBV);
  v("rbvCheckLoadedInterval", rbvCheckLoadedInterval);
  v("rbvLoadTimer", rbvLoadTimer);
  v("rewardBasedVideo_retry_count", rewardBasedVideo_retry_count);
  VisitMap(v, "interstitialLoaded", interstitialLoaded);
  v("failureMessage", failureMessage);
  v("selfAdBanner", selfAdBanner);
  v("selfAdInterstitial", selfAdInterstitial);
  v("selfAdRewardBasedVideo", selfAdRewardBasedVideo);
}

void AdSystem::Awake() {
  if (!instance) {
    instance = this;
    if (Scene* scene = GetScene()) scene->DontDestroyOnLoad(GetObject());
    if (selfAd) {
      selfAdBanner = Serving(GetObject()->GetComponent<SelfAdBanner>());
      selfAdInterstitial = Serving(GetObject()->GetComponent<SelfAdInterstitial>());
      selfAdRewardBasedVideo = Serving(GetObject()->GetComponent<SelfAdRewardBasedVideo>());
    } else {
      for (const AdNameIDPair& pair : bannerList)
        if (!pair.adName.empty() && !pair.adUnitID.empty()) bannerAdUnits[pair.adName] = pair.adUnitID;
      for (const AdNameIDPair& pair : interstitialList)
        if (!pair.adName.empty() && !pair.adUnitID.empty()) interstitialAdUnits[pair.adName] = pair.adUnitID;
    }
    PreInitialize();
  } else if (instance.Get() != this) {
    Scene::Destroy(GetObject());
  }
}

void AdSystem::Start() {
  if (instance.Get() != this) return;  // a second facade is on its way out
  if (selfAd) {
    Ref<AdSystem> self = this;
    if (selfAdInterstitial) {
      selfAdInterstitial->SelfInterstitial_Closed.Add([self] {
        if (self) self->InterstitialAds_Closed.Invoke();
      });
    }
    if (selfAdRewardBasedVideo) {
      selfAdRewardBasedVideo->SelfRewardBasedVideo_Closed.Add([self] {
        if (!self) return;
        self->RewardBasedVideoAds_Closed.Invoke();
        Time::SetTimeScale(1.f);
      });
      selfAdRewardBasedVideo->SelfRewardBasedVideo_Rewarded.Add([self] {
        if (!self) return;
        self->RewardBasedVideoAds_Rewarded.Invoke();
        Time::SetTimeScale(1.f);
      });
    }
  }
  InitialInterstitialsLoad();
}

void AdSystem::Update() {
  if (!needRBV) return;
  if (rbvLoadTimer >= 0.f) rbvLoadTimer -= Time::DeltaTime();
  if (rbvLoadTimer <= 0.f) {
    if (selfAd) LoadRewardBasedVideoAd();
    rbvLoadTimer = rbvCheckLoadedInterval;
  }
}

void AdSystem::OnDestroy() {
  if (selfAd) {
    if (selfAdBanner) selfAdBanner->Destroy();
    if (selfAdInterstitial) selfAdInterstitial->Destroy();
    if (selfAdRewardBasedVideo) selfAdRewardBasedVideo->Destroy();
    return;
  }
  if (Application::IsDesktopPlayer()) return;
  for (const AdNameIDPair& pair : bannerList)
    if (BannerShowing(pair.adName)) DestroyBannerAd(pair.adName);
  for (const AdNameIDPair& pair : interstitialList) DestroyInterstitialAd(pair.adName);
}

void AdSystem::ShowBannerAd(const std::string&) {
  if (selfAd && selfAdBanner) selfAdBanner->Show();
}

void AdSystem::DestroyBannerAd(const std::string&) {
  if (selfAd && selfAdBanner) selfAdBanner->Destroy();
}

bool AdSystem::BannerShowing(const std::string&) const { return selfAd && selfAdBanner && selfAdBanner->IsShowing(); }

void AdSystem::ShowInterstitialAd(const std::string&) {
  if (selfAd && selfAdInterstitial) selfAdInterstitial->Show();
}

bool AdSystem::InterstitialReady(const std::string& adName) const {
  if (selfAd) return true;
  auto it = interstitialLoaded.find(adName);
  return it != interstitialLoaded.end() && it->second;
}

void AdSystem::ForcedLoadInterstitialAd(const std::string& adName) {
  if (!selfAd) LoadInterstitialAd(adName, InterstitialAds_Loaded, InterstitialAds_Closed, InterstitialAds_FailedLoad);
}

void AdSystem::DestroyInterstitialAd(const std::string&) {
  if (selfAd && selfAdInterstitial) selfAdInterstitial->Destroy();
}

void AdSystem::PreInitialize() {
  if (selfAd || Application::InternetReachability() == NetworkReachability::NotReachable) {
    preInitialized = true;
    selfAd = true;
  }
}

void AdSystem::LoadRewardBasedVideoAd() {
  if (selfAd) RewardBasedVideoAds_Loaded.Invoke();
}

void AdSystem::ShowRewardBasedVideoAd() {
  if (!selfAd || !selfAdRewardBasedVideo) return;
  selfAdRewardBasedVideo->Show();
  Time::SetTimeScale(0.f);
  RewardBasedVideoAds_Started.Invoke();
}

bool AdSystem::HasHouseInterstitial() const { return selfAd && selfAdInterstitial; }

bool AdSystem::HasHouseRewardBasedVideo() const { return selfAd && selfAdRewardBasedVideo; }

void AdSystem::InitialInterstitialsLoad() {
  if (selfAd) return;
  for (const auto& [name, id] : interstitialAdUnits)
    LoadInterstitialAd(name, InterstitialAds_Loaded, InterstitialAds_Closed, InterstitialAds_FailedLoad);
}

void AdSystem::LoadInterstitialAd(const std::string& adName, Hook<>&, Hook<>&, Hook<>&) {
  if (selfAd) return;
  // Without an ad-network client a known ad unit has nowhere to load from.
  (void)interstitialAdUnits.find(adName);
}

void AdSystem::InitializeAndLoadInterstitialAd(const std::string&, const std::string&, Hook<>&, Hook<>&, Hook<>&) {}

bool AdSystem::ShowInterstitial(const std::string&) { return false; }

void AdSystem::InitializeRewardBasedVideoAds(const std::string&, const std::string&) {
  if (!selfAd) return;
  LoadRewardBasedVideoAd();
  needRBV = true;
}

void AdSystem::Handler_RBV_OnLoaded() { RewardBasedVideoAds_Loaded.Invoke(); }

void AdSystem::Handler_RBV_OnStarted() {
  Time::SetTimeScale(0.f);
  RewardBasedVideoAds_Started.Invoke();
}

void AdSystem::Handler_RBV_OnClosed() {
  RewardBasedVideoAds_Closed.Invoke();
  LoadRewardBasedVideoAd();
  Time::SetTimeScale(1.f);
}

void AdSystem::Handler_RBV_OnRewarded() { RewardBasedVideoAds_Rewarded.Invoke(); }

}  // namespace sky
