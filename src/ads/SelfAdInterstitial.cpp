/*
 * Puts a full picture with a close button over the game. Show raises the holder and forces a pick;
 * after that Update picks again only when the orientation has changed. The close button announces
 * the closing and then hides the ad, while a direct call to Destroy hides it silently.
 */
#include "ads/SelfAdInterstitial.h"

#include "platform/Object.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace sky {

void SelfAdInterstitial::Fields(FieldVisitor& v) {
  v("interstitialImageList", interstitialImageList);
  v("randomized", randomized);
  v("imageHolder", imageHolder);
  v("btnInterstitial", btnInterstitial);
  v("btnClose", btnClose);
  v("isShowing", isShowing);
  v("currentOrientation", currentOrientation);
  v("currentIndex", currentIndex);
}

void SelfAdInterstitial::Start() {
  // An ad requested before this first frame stays up.
  if (imageHolder && !isShowing) imageHolder->GetObject()->SetActive(false);
  if (btnClose) {
    Ref<SelfAdInterstitial> self = this;
    btnClose->onClick.Add([self] {
      if (!self) return;
      // Raised before Destroy, so listeners still find IsShowing() true.
      self->SelfInterstitial_Closed.Invoke();
      self->Destroy();
    });
  }
}

void SelfAdInterstitial::Update() { UpdateInterstitialContent(false); }

void SelfAdInterstitial::Show() {
  if (imageHolder) {
    imageHolder->GetObject()->SetActive(true);
    isShowing = true;
  }
  // Forced, because the orientation is often the same as at the last showing and the old entry
  // would otherwise stay. It must follow the flag above, as nothing is picked while isShowing is
  // false.
  UpdateInterstitialContent(true);
}

void SelfAdInterstitial::Destroy() {
  if (!imageHolder) return;
  imageHolder->GetObject()->SetActive(false);
  isShowing = false;
}

void SelfAdInterstitial::UpdateInterstitialContent(bool forcedUpdate) {
  if (!isShowing || !imageHolder || interstitialImageList.empty()) return;
  const Orientation wanted = IsPortrait() ? Orientation::Portrait : Orientation::Landscape;
  if (!forcedUpdate && wanted == currentOrientation) return;
  currentOrientation = wanted;
  currentIndex = HouseAdRules::NextIndex(randomized, currentIndex,
                                         static_cast<std::int32_t>(interstitialImageList.size()));
  const ImageURLPair& entry = interstitialImageList[static_cast<std::size_t>(currentIndex)];
  // The portrait picture goes in first as the fallback for an entry without a landscape one.
  imageHolder->sprite = entry.spritePortrait;
  if (currentOrientation == Orientation::Landscape && entry.spriteLandscape)
    imageHolder->sprite = entry.spriteLandscape;
  HouseAdRules::SetPressLink(btnInterstitial.Get(), entry.URL);
}

}  // namespace sky
