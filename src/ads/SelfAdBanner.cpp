/*
 * Runs a banner strip from the frame update: while it shows, each frame first fits the holder to
 * the screen and then counts down to the next picture. Show and Destroy only switch the holder's
 * object and the isShowing flag; the picture itself is chosen by the timer in a later Update. The
 * fit works from the holder's first size, which Start must read before anything resizes it.
 * Without an image holder nothing is shown.
 */
#include "ads/SelfAdBanner.h"

#include <algorithm>
#include <cmath>

#include "platform/DevLog.h"
#include "platform/Object.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace sky {

void SelfAdBanner::Fields(FieldVisitor& v) {
  v("GooglePlayURLPrefix", GooglePlayURLPrefix);
  v("bannerImageList", bannerImageList);
  v("updatePeriod", updatePeriod);
  v("randomized", randomized);
  v("imageHolder", imageHolder);
  v("btnBanner", btnBanner);
  v("horizontalMargin", horizontalMargin);
  v("verticalMargin", verticalMargin);
  v("portraitHeightBoundRatio", portraitHeightBoundRatio);
  v("portraitWidthBoundRatio", portraitWidthBoundRatio);
  v("landscapeHeightBoundRatio", landscapeHeightBoundRatio);
  v("landscapeWidthBoundRatio", landscapeWidthBoundRatio);
  v("rectXformImageHolder", rectXformImageHolder);
  v("original_imageholder_width", original_imageholder_width);
  v("original_imageholder_height", original_imageholder_height);
  v("currentOrientation", currentOrientation);
  v("isShowing", isShowing);
  v("contentTimer", contentTimer);
  v("currentIndex", currentIndex);
}

void SelfAdBanner::Start() {
  if (imageHolder) {
    // Looked up before the restore check, so a restored banner also finds its transform.
    rectXformImageHolder = imageHolder->GetObject()->GetComponent<RectTransform>();
    // Read back from a dump, the holder's first size and whether it shows are as they were.
    if (Restoring()) return;
    if (rectXformImageHolder) {
      original_imageholder_width = rectXformImageHolder->Width();
      original_imageholder_height = rectXformImageHolder->Height();
    }
    // A placement that asked before this first frame keeps its banner up.
    if (!isShowing) imageHolder->GetObject()->SetActive(false);
  }
  // currentOrientation starts as Undefined, which differs from both real orientations, so this
  // first fit is not skipped as already done.
  FitHolderToScreen();
}

void SelfAdBanner::Update() {
  if (!isShowing) return;
  FitHolderToScreen();
  UpdateContentTimer();
}

void SelfAdBanner::Show() {
  if (!imageHolder) return;
  imageHolder->GetObject()->SetActive(true);
  isShowing = true;
}

void SelfAdBanner::Destroy() {
  if (!imageHolder) return;
  imageHolder->GetObject()->SetActive(false);
  contentTimer = 0.f;
  isShowing = false;
}

void SelfAdBanner::UpdateContentTimer() {
  // The timer starts at zero, so the first Update after the first Show picks a picture. It counts
  // unscaled time, so pictures also change while the game is paused. An updatePeriod of zero or
  // less picks one every frame.
  if (contentTimer > 0.f) {
    contentTimer -= Time::UnscaledDeltaTime();
  } else {
    contentTimer = updatePeriod;
    UpdateBannerContent();
  }
}

void SelfAdBanner::UpdateBannerContent() {
  if (!imageHolder || bannerImageList.empty()) return;
  currentIndex = HouseAdRules::NextIndex(randomized, currentIndex, static_cast<std::int32_t>(bannerImageList.size()));
  const ImageURLPair& entry = bannerImageList[static_cast<std::size_t>(currentIndex)];
  imageHolder->sprite = entry.sprite;
  // Without a product name the link is passed empty, because the prefix alone would still count as
  // a link and open a page for no product.
  HouseAdRules::SetPressLink(btnBanner.Get(),
                             entry.prodName.empty() ? std::string() : GooglePlayURLPrefix + entry.prodName);
}

void SelfAdBanner::FitHolderToScreen() {
  if (!imageHolder || !rectXformImageHolder) return;
  const Orientation wanted = IsPortrait() ? Orientation::Portrait : Orientation::Landscape;
  // Compares orientation only: a change of screen size within the same orientation does not refit
  // the holder.
  if (wanted == currentOrientation) return;
  currentOrientation = wanted;
  const float w = static_cast<float>(Screen::Width());
  const float h = static_cast<float>(Screen::Height());
  const bool portrait = currentOrientation == Orientation::Portrait;
  // Width and height are ordered by the orientation just chosen, since that may come from the
  // device while the screen still reports its sides the other way round. A reported 1920 x 1080 is
  // taken as 1080 x 1920 for portrait.
  const float width = portrait ? std::min(w, h) : std::max(w, h);
  const float height = portrait ? std::max(w, h) : std::min(w, h);
  const Vec2 box = GetCurrentBoundingBox(currentOrientation, width, height);
  const Vec2 size = FitBoundingBox(box, original_imageholder_width, original_imageholder_height,
                                   static_cast<float>(horizontalMargin), static_cast<float>(verticalMargin));
  rectXformImageHolder->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
  rectXformImageHolder->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
}

Vec2 SelfAdBanner::FitBoundingBox(Vec2 bndbox, float imgwidth, float imgheight, float widthmargin, float heightmargin) {
  // Rejects zero, negative, infinite and not-a-number lengths, so both divisions below have a
  // positive divisor.
  auto usable = [](float f) { return std::isfinite(f) && f > 0.f; };
  if (!usable(bndbox.x) || !usable(bndbox.y) || !usable(imgwidth) || !usable(imgheight)) {
    // Proportions of nothing would divide by zero: the holder stays as it was laid out.
    DevLog::Write("House banner: cannot fit a holder of " + std::to_string(imgwidth) + " x " +
                  std::to_string(imgheight) + " into a box of " + std::to_string(bndbox.x) + " x " +
                  std::to_string(bndbox.y) + "; it keeps its size");
    return {imgwidth, imgheight};
  }
  float width = bndbox.x;
  float height = bndbox.y;
  // The narrower proportion decides which side fills the box. A 320 x 50 holder (6.4) in a box of
  // 640 x 200 (3.2) keeps the width and gets 640 * 50 / 320 = 100 of height; in a box of 800 x 100
  // (8) it keeps the height and gets 100 * 320 / 50 = 640 of width.
  if (bndbox.x / bndbox.y < imgwidth / imgheight) {
    height = bndbox.x * imgheight / imgwidth;
  } else {
    width = bndbox.y * imgwidth / imgheight;
  }
  // Margins come off after the fit, so the result departs slightly from the holder's proportions:
  // 640 x 100 with margins of 5 becomes 630 x 95.
  const float reducedWidth = width - 2.f * widthmargin;
  const float reducedHeight = height - heightmargin;
  return {reducedWidth > 0.f ? reducedWidth : width, reducedHeight > 0.f ? reducedHeight : height};
}

Vec2 SelfAdBanner::GetCurrentBoundingBox(Orientation orientation, float width, float height) const {
  // With the default ratios a 1080 x 1920 portrait screen gives a box of 1069.2 x 384.
  auto share = [](float ratio, float length) { return ratio == 0.f ? length : ratio * length; };
  switch (orientation) {
    case Orientation::Portrait: return {share(portraitWidthBoundRatio, width), share(portraitHeightBoundRatio, height)};
    case Orientation::Landscape:
      return {share(landscapeWidthBoundRatio, width), share(landscapeHeightBoundRatio, height)};
    case Orientation::Undefined: break;
  }
  return {original_imageholder_width, original_imageholder_height};
}

}  // namespace sky
