/*
 * Pins the holder to one point of the screen on each update, then hides it if it would overlap a
 * shown widget. Hiding goes through scale alone, so anchors and pivot stay right meanwhile.
 */
#include "scene/AdBannerDock.h"

#include "ads/HouseAdRules.h"
#include "platform/Object.h"
#include "platform/ui/RectTransform.h"

namespace sky {

void AdBannerDock::Fields(FieldVisitor& v) {
  v("holder", holder);
  v("landscapeAnchor", landscapeAnchor);
  v("landscapePivot", landscapePivot);
  v("portraitAnchor", portraitAnchor);
  v("portraitPivot", portraitPivot);
  v("compact", compact);
  v("compactAnchor", compactAnchor);
  v("compactPivot", compactPivot);
  v("keepClearOf", keepClearOf);
}

void AdBannerDock::Update() {
  RectTransform* rt = holder.Get();
  if (!rt) return;
  const bool portrait = HouseAdRules::IsPortrait();
  // Portrait is tested first, so the compact pair counts in landscape only.
  const Vec2 anchor = portrait ? portraitAnchor : compact ? compactAnchor : landscapeAnchor;
  const Vec2 pivot = portrait ? portraitPivot : compact ? compactPivot : landscapePivot;
  if (rt->anchorMin != anchor || rt->anchorMax != anchor || rt->pivot != pivot || rt->anchoredPosition != Vec2(0.f)) {
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->anchoredPosition = {0.f, 0.f};
  }
  // One banner serves every dock: the one shown gives it back its size, and measures it so.
  Object* banner = rt->GetObject();
  if (banner->LocalScale() != Vec3(1.f)) banner->SetLocalScale(Vec3(1.f));
  // Left only after the scale is restored, so a dock with nothing to avoid brings back a banner
  // that another dock shrank.
  if (keepClearOf.empty()) return;
  auto box = [](RectTransform& r) {
    Vec3 c[4];
    r.GetWorldCorners(c);
    return Vec4(c[0].x, c[0].y, c[2].x, c[2].y);
  };
  const Vec4 b = box(*rt);
  bool covers = false;
  for (const Ref<RectTransform>& ref : keepClearOf) {
    RectTransform* other = ref.Get();
    if (!other || !other->GetObject()->ActiveInHierarchy()) continue;
    const Vec4 o = box(*other);
    // Half a unit of overlap is allowed: a banner ending at 400 does not cover a widget starting
    // at 399.6, since 399.6 < 399.5 is false.
    covers |= b.x < o.z - 0.5f && o.x < b.z - 0.5f && b.y < o.w - 0.5f && o.y < b.w - 0.5f;
  }
  if (covers) banner->SetLocalScale(Vec3(0.f));
}

}  // namespace sky
