#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Hook.h"

namespace sky {

// A rewarded placement: Show() puts the rewarded ad up and fires RewardBasedVideo_Rewarded or
// RewardBasedVideo_Closed when it ends; where no ad can be shown the reward comes at once.
class ShowRewardBasedVideoAds : public Component {
  SKY_COMPONENT(ShowRewardBasedVideoAds)
 public:
  std::string adUnitName = "Refill Health and Ammo";  // kept for the scene; the facade has one rewarded ad
  bool forcedLoadOnStart = false;
  bool forcedLoadWhenVisible = true;
  Hook<> RewardBasedVideo_Rewarded;
  Hook<> RewardBasedVideo_Closed;  // ended without reward

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void OnBecameVisible() override;
  void OnDestroy() override;

  void Show();
  void ReloadRBV();
  bool IsLoaded() const;
  void SetAdUnitName(const std::string& nm) { adUnitName = nm; }
  const std::string& GetAdUnitName() const { return adUnitName; }
  void CompletionAction();
  void CloseAction();
  bool IsWaiting() const { return rewardedToken != 0 || closedToken != 0; }

 private:
  void RemoveListeners();
  Hook<>::Token rewardedToken = 0;  // our listeners on the facade's hooks; 0: none
  Hook<>::Token closedToken = 0;
};

}  // namespace sky
