#include "scene/AdBannerSizer.h"

#include <algorithm>

#include "ads/SelfAdBanner.h"
#include "platform/Screen.h"

namespace sky {

void AdBannerSizer::Fields(FieldVisitor& v) {
  v("banner", banner);
  v("minHeight", minHeight);
  v("baseWidthRatio", baseWidthRatio);
  v("sizedWidth", sizedWidth);
  v("sizedHeight", sizedHeight);
}

void AdBannerSizer::Start() {
  // Read back from a dump, the banner's ratio is the one this sized, not the one it began with.
  if (Restoring()) return;
  if (SelfAdBanner* b = banner.Get()) baseWidthRatio = b->landscapeWidthBoundRatio;
}

// The banner refits at its next frame step.
void AdBannerSizer::Update() {
  SelfAdBanner* b = banner.Get();
  const int w = Screen::Width(), h = Screen::Height();
  if (!b || baseWidthRatio < 0.f || (w == sizedWidth && h == sizedHeight)) return;
  sizedWidth = w;
  sizedHeight = h;
  const float imageW = b->original_imageholder_width, imageH = b->original_imageholder_height;
  const float longer = static_cast<float>(std::max(w, h));
  if (imageW > 0.f && imageH > 0.f && longer > 0.f) {
    // The width whose fitted height keeps minHeight once the margin is off.
    const float need = (minHeight + static_cast<float>(b->verticalMargin)) * imageW / imageH;
    b->landscapeWidthBoundRatio = std::clamp(need / longer, baseWidthRatio, 1.f);
  }
  b->currentOrientation = SelfAdBanner::Orientation::Undefined;
}

}  // namespace sky
