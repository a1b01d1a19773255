#pragma once
#include "scene/SceneSettings.h"

namespace sky {

class LaunchPad;
class Object;
class RefillReward;
class Scene;
class ShowInterstitialAds;
class ShowRewardBasedVideoAds;
class UniverseManager;

// The house ads and their placements: the ad facade on a canvas of its own (kept across scene
// changes) with the house banner, interstitial and rewarded ad painted from the catalogue, the
// start screen's and the game's banner placements, the way-back interstitial and the rewarded
// placement that the pause menu's refill button shows.
class AdPlacementsBuilder {
 public:
  struct Where {
    UniverseManager* universe = nullptr;
    Object* startMenu = nullptr;     // the start screen: its banner placement lives here
    Object* controlMenu = nullptr;   // the game controls: the game-playing banner lives here
    LaunchPad* launchPad = nullptr;  // refilled by the reward
  };
  struct Placements {
    ShowInterstitialAds* gameEnded = nullptr;  // shown on the way back to the start screen
    ShowRewardBasedVideoAds* refill = nullptr;
    RefillReward* reward = nullptr;
  };

  // Reads "ads.json" from the asset folder.
  static Placements Build(Scene& scene, const SceneSettings& settings, const Where& where);

 private:
  AdPlacementsBuilder() = delete;
};

}  // namespace sky
