#include "scene/AdBannerDock.h"

#include "ads/HouseAdRules.h"
#include "platform/ui/RectTransform.h"

namespace sky {

void AdBannerDock::Fields(FieldVisitor& v) {
  v("holder", holder);
  v("landscapeAnchor", landscapeAnchor);
  v("landscapePivot", landscapePivot);
  v("portraitAnchor", portraitAnchor);
  v("portraitPivot", portraitPivot);
}

void AdBannerDock::Update() {
  RectTransform* rt = holder.Get();
  if (!rt) return;
  const bool portrait = HouseAdRules::IsPortrait();
  const Vec2 anchor = portrait ? portraitAnchor : landscapeAnchor;
  const Vec2 pivot = portrait ? portraitPivot : landscapePivot;
  if (rt->anchorMin == anchor && rt->anchorMax == anchor && rt->pivot == pivot && rt->anchoredPosition == Vec2(0.f))
    return;
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = pivot;
  rt->anchoredPosition = {0.f, 0.f};
}

}  // namespace sky
