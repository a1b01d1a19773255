#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ads/AdNameIDPair.h"
#include "platform/Component.h"
#include "platform/Hook.h"
#include "platform/Ref.h"

namespace sky {

class Image;
class SelfAdBanner;
class SelfAdInterstitial;
class SelfAdRewardBasedVideo;
class Text;

// The one advertising facade. In house mode (selfAd) it serves every request with the house ads
// on its own object; in network mode it keeps the ad network's tables but shows nothing and
// raises nothing: there is no ad-network client, and nothing here opens a connection.
// The first facade created is the instance and survives scene changes; later ones remove
// their own object.
class AdSystem : public Component {
  SKY_COMPONENT(AdSystem)
 public:
  static inline Ref<AdSystem> instance;    // empty until the first facade, and once it is gone
  static inline Ref<Image> selfAd_Banner;  // kept for the scene; nothing uses it

  bool selfAd = true;     // house mode; pre-initialisation without internet turns it on
  bool testingAd = true;  // network configuration: the network's test IDs
  Ref<Text> txtDebugMessage;
  std::string appName = "Skyloom";
  // Network configuration. The IDs are the ad account's settings; none ships with the game.
  std::string appID_real;
  std::vector<AdNameIDPair> bannerList{{"Level Transit", ""}, {"Game Playing", ""}};
  std::vector<AdNameIDPair> interstitialList{{"Level Completed", ""}, {"Game Ended", ""}};
  AdNameIDPair rbvNameAdUnit{"", ""};
  std::int32_t interstitialsRetryLimit = 1;
  std::int32_t rewardBasedVideoRetryLimit = 1;
  std::string appID_test;
  std::string adunitid_Int_test;
  std::string adunitid_Rbv_test;
  std::string adunitid_Banner_test;
  Hook<> InterstitialAds_Loaded;
  Hook<> InterstitialAds_Closed;
  Hook<> InterstitialAds_FailedLoad;
  Hook<> RewardBasedVideoAds_Loaded;
  Hook<> RewardBasedVideoAds_Started;
  Hook<> RewardBasedVideoAds_Rewarded;
  Hook<> RewardBasedVideoAds_Closed;
  Hook<> RewardBasedVideoAds_FailedLoad;
  std::map<std::string, std::string> bannerAdUnits;  // network mode: placement -> ad unit
  std::map<std::string, std::string> interstitialAdUnits;
  bool preInitialized = false;
  std::string rbvName;
  std::string rbvAdUnitID;
  bool needRBV = false;                 // re-announce the rewarded ad as loaded periodically
  float rbvCheckLoadedInterval = 30.f;  // game seconds
  float rbvLoadTimer = 0.f;             // game seconds to the next announcement
  std::int32_t rewardBasedVideo_retry_count = 0;
  std::map<std::string, bool> interstitialLoaded;
  std::string failureMessage;
  Ref<SelfAdBanner> selfAdBanner;
  Ref<SelfAdInterstitial> selfAdInterstitial;
  Ref<SelfAdRewardBasedVideo> selfAdRewardBasedVideo;

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void ShowBannerAd(const std::string& adName);
  void DestroyBannerAd(const std::string& adName);
  bool BannerShowing(const std::string& adName) const;
  void ShowInterstitialAd(const std::string& adName);
  bool InterstitialReady(const std::string& adName) const;
  void ForcedLoadInterstitialAd(const std::string& adName);
  void DestroyInterstitialAd(const std::string& adName);
  // House mode, or network mode without internet, ends in house mode.
  void PreInitialize();
  bool IsPreInitialized() const { return preInitialized; }
  const std::string& GetFailureMessage() const { return failureMessage; }
  void LoadRewardBasedVideoAd();
  // Shows the house rewarded ad and pauses the game until it ends.
  void ShowRewardBasedVideoAd();
  bool IsRewardBasedVideoAdLoaded() const { return selfAd; }
  // Whether a house ad of that kind is there to answer a show request.
  bool HasHouseInterstitial() const;
  bool HasHouseRewardBasedVideo() const;

  void InitialInterstitialsLoad();
  void LoadInterstitialAd(const std::string& adName, Hook<>& loaded_event, Hook<>& closed_event,
                          Hook<>& failedload_event);
  void InitializeAndLoadInterstitialAd(const std::string& adName, const std::string& adunitid, Hook<>& loaded_event,
                                       Hook<>& closed_event, Hook<>& failedload_event);
  bool ShowInterstitial(const std::string& adName);
  void InitializeRewardBasedVideoAds(const std::string& adName, const std::string& adunitId);

  // An ad network's rewarded-ad events; nothing attaches them.
  void Handler_RBV_OnLoaded();
  void Handler_RBV_OnStarted();
  void Handler_RBV_OnClosed();
  void Handler_RBV_OnRewarded();
};

}  // namespace sky
