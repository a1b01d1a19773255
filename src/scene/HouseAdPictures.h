#pragma once
#include "scene/AdCatalogue.h"
#include "scene/SceneSettings.h"

namespace sky {

// The scene file's {"generate": "HouseAds", "read": ...}: what the house-ad catalogue
// ("ads.json") says, in the form the house ads' fields take. "banners", "interstitials" and
// "rewarded" give a kind's pictures, painted and entered in the texture library (an empty list
// when the catalogue has none); "storePrefix", "bannerSeconds" and "rewardedSeconds" give those
// settings. {"generate": "HouseAds", "has": kind} is whether the catalogue has that kind: a
// kind it leaves out stays in the scene, switched off and hidden.
class HouseAdPictures {
 public:
  // The catalogue is read from the asset folder when a scene first asks for it.
  static void Register(const SceneSettings& settings);
  static void Register(AdCatalogue catalogue);

 private:
  HouseAdPictures() = delete;
};

}  // namespace sky
