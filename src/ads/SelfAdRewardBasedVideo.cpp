/*
 * Shows a picture for a fixed real time and ends in one of two ways, reward or skip. Show starts
 * two independent routines: one writes the count-down text, the other waits out the whole duration
 * and then decides how the reward is given. GetReward and SkipReward both set the rewarded flag,
 * raise their own event and finish in Destroy, which stops the routines.
 */
#include "ads/SelfAdRewardBasedVideo.h"

#include "common/TextFormat.h"
#include "platform/Object.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace sky {

void SelfAdRewardBasedVideo::Fields(FieldVisitor& v) {
  v("rbvImageList", rbvImageList);
  v("displayDuration", displayDuration);
  v("autoRewardAfterDisplay", autoRewardAfterDisplay);
  v("rewardTypeAmountList", rewardTypeAmountList);
  v("randomized", randomized);
  v("imageHolder", imageHolder);
  v("btnRBV", btnRBV);
  v("btnSkip", btnSkip);
  v("btnClose", btnClose);
  v("txtCountdown", txtCountdown);
  v("isShowing", isShowing);
  v("rewarded", rewarded);
  v("currentOrientation", currentOrientation);
  v("currentIndex", currentIndex);
}

void SelfAdRewardBasedVideo::Start() {
  if (imageHolder && !isShowing) imageHolder->GetObject()->SetActive(false);
  Ref<SelfAdRewardBasedVideo> self = this;
  if (btnSkip)
    btnSkip->onClick.Add([self] {
      if (self) self->SkipReward();
    });
  if (btnClose)
    btnClose->onClick.Add([self] {
      if (self) self->GetReward();
    });
}

void SelfAdRewardBasedVideo::Show() {
  // A second call must not clear the result or restart the waits of an ad already running.
  if (isShowing) return;
  if (imageHolder) {
    imageHolder->GetObject()->SetActive(true);
    isShowing = true;
    rewarded = false;
  }
  // Runs after isShowing is set, since the update returns early without it.
  UpdateRBVContent(true);
  PrepareButtonsForDisplayingRBV();
  if (txtCountdown) crtDDCD = DelayedDisplayCountDown(displayDuration);
  crtDPBAD = DelayedPrepareButtonsAfterDisplayingRBV(displayDuration);
}

void SelfAdRewardBasedVideo::Destroy() {
  if (imageHolder) {
    imageHolder->GetObject()->SetActive(false);
    isShowing = false;
  }
  crtDDCD.Stop();
  // Without this, a skipped ad would still reach the end of its wait and grant the reward.
  crtDPBAD.Stop();
}

float SelfAdRewardBasedVideo::RewardAmount(const std::string& typeName) const {
  // The loop does not stop at a match, so later pairs win: amounts 10 and then 25 for one type
  // give 25.
  float amount = -1.f;
  for (const RewardTypeAmountPair& pair : rewardTypeAmountList)
    if (pair.typeName == typeName) amount = pair.amount;
  return amount;
}

void SelfAdRewardBasedVideo::GetReward() {
  // Set before the event so that a listener asking IsRewarded() gets the new answer. Closed is not
  // raised on this path.
  rewarded = true;
  SelfRewardBasedVideo_Rewarded.Invoke();
  Destroy();
}

void SelfAdRewardBasedVideo::SkipReward() {
  rewarded = false;
  SelfRewardBasedVideo_Closed.Invoke();
  Destroy();
}

void SelfAdRewardBasedVideo::UpdateRBVContent(bool forcedUpdate) {
  if (!isShowing || !imageHolder || rbvImageList.empty()) return;
  const Orientation wanted = IsPortrait() ? Orientation::Portrait : Orientation::Landscape;
  if (!forcedUpdate && wanted == currentOrientation) return;
  currentOrientation = wanted;
  currentIndex = HouseAdRules::NextIndex(randomized, currentIndex, static_cast<std::int32_t>(rbvImageList.size()));
  const ImageURLPair& entry = rbvImageList[static_cast<std::size_t>(currentIndex)];
  imageHolder->sprite = entry.spritePortrait;
  if (currentOrientation == Orientation::Landscape && entry.spriteLandscape)
    imageHolder->sprite = entry.spriteLandscape;
  HouseAdRules::SetPressLink(btnRBV.Get(), entry.URL);
}

void SelfAdRewardBasedVideo::PrepareButtonsForDisplayingRBV() {
  if (btnSkip) btnSkip->GetObject()->SetActive(true);
  // A press of the close button grants the reward, so it stays hidden until the time is up.
  if (btnClose) btnClose->GetObject()->SetActive(false);
}

void SelfAdRewardBasedVideo::PrepareButtonsAfterDisplayingRBV() {
  if (autoRewardAfterDisplay) {
    GetReward();
    return;
  }
  if (btnSkip) btnSkip->GetObject()->SetActive(false);
  if (btnClose) {
    btnClose->GetObject()->SetActive(true);  // the reward waits for its press
  } else {
    // With no close button to press, the reward could not be claimed, so it is granted at once.
    GetReward();
  }
}

// Each round writes one number, waits a second and starts the next round with one less. From 5 the
// text reads 5, 4, 3, 2, 1 and is cleared after the fifth second. The new round replaces crtDDCD,
// so Destroy stops whichever round is current.
Routine SelfAdRewardBasedVideo::DelayedDisplayCountDown(float val) {
  if (txtCountdown) txtCountdown->text = TextFormat::Fixed(val, 0);
  co_await WaitRealSeconds{1.f};
  if (txtCountdown) {
    const float v = val - 1.f;
    if (v > 0.f) {
      crtDDCD = DelayedDisplayCountDown(v);
    } else {
      crtDDCD = Routine();
      txtCountdown->text.clear();
    }
  } else {
    crtDDCD = Routine();
  }
  co_await NextFrame{};
}

// Measures the duration by itself, so the reward does not depend on the count-down text being
// there.
Routine SelfAdRewardBasedVideo::DelayedPrepareButtonsAfterDisplayingRBV(float delay) {
  co_await WaitRealSeconds{delay};
  PrepareButtonsAfterDisplayingRBV();
  crtDPBAD = Routine();
  co_await NextFrame{};
}

}  // namespace sky
