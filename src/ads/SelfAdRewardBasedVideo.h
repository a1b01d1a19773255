#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ads/HouseAdRules.h"
#include "platform/Component.h"
#include "platform/Hook.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace sky {

class Button;
class Image;
class Text;
class Texture;

// The house rewarded ad: a picture shown for displayDuration real seconds with a count-down.
// The player may skip it (no reward); when the time is up the reward is granted, at once or on a
// press of the close button. Every wait is on real time, so it runs while the game is paused.
class SelfAdRewardBasedVideo : public Component {
  SKY_COMPONENT(SelfAdRewardBasedVideo)
 public:
  using Orientation = AdOrientation;

  struct ImageURLPair {
    Ref<Texture> spritePortrait;
    Ref<Texture> spriteLandscape;  // none: the portrait one in landscape too
    std::string URL;
    void Fields(FieldVisitor& v) {
      v("spritePortrait", spritePortrait);
      v("spriteLandscape", spriteLandscape);
      v("URL", URL);
    }
  };
  struct RewardTypeAmountPair {
    std::string typeName;
    float amount = -1.f;
    void Fields(FieldVisitor& v) {
      v("typeName", typeName);
      v("amount", amount);
    }
  };

  std::vector<ImageURLPair> rbvImageList;
  float displayDuration = 5.f;  // real seconds before the reward or the close button
  bool autoRewardAfterDisplay = true;
  std::vector<RewardTypeAmountPair> rewardTypeAmountList;
  bool randomized = true;
  Ref<Image> imageHolder;  // its object is what shows and hides
  Ref<Button> btnRBV;
  Ref<Button> btnSkip;   // shown while the ad runs
  Ref<Button> btnClose;  // shown once the time is up, when the reward waits for a press
  Ref<Text> txtCountdown;
  Hook<> SelfRewardBasedVideo_Rewarded;
  Hook<> SelfRewardBasedVideo_Closed;  // skipped, no reward
  Routine crtDDCD;                     // the count-down
  Routine crtDPBAD;                    // the wait for displayDuration
  bool isShowing = false;
  bool rewarded = false;
  Orientation currentOrientation = Orientation::Undefined;
  std::int32_t currentIndex = -1;

  void Fields(FieldVisitor& v) override;
  void Start() override;

  // Ignored while the ad is up.
  void Show();
  // Hides the ad and stops both routines, announcing nothing.
  void Destroy();
  bool IsShowing() const { return isShowing; }
  bool IsRewarded() const { return rewarded; }
  // The amount of the last pair of that type; -1 when none names it.
  float RewardAmount(const std::string& typeName) const;

  void GetReward();
  void SkipReward();
  void UpdateRBVContent(bool forcedUpdate);
  static bool IsPortrait() { return HouseAdRules::IsPortrait(); }
  void PrepareButtonsForDisplayingRBV();
  void PrepareButtonsAfterDisplayingRBV();
  Routine DelayedDisplayCountDown(float val);
  Routine DelayedPrepareButtonsAfterDisplayingRBV(float delay);
};

}  // namespace sky
