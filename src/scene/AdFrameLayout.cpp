/*
 * Works out a picture's rect from the screen size and writes it as anchors, at the start and again
 * whenever the size changes.
 */
#include "scene/AdFrameLayout.h"

#include <algorithm>

#include "platform/Object.h"
#include "platform/Screen.h"
#include "platform/ui/RectTransform.h"

namespace sky {

void AdFrameLayout::Fields(FieldVisitor& v) {
  v("frame", frame);
  v("areaMin", areaMin);
  v("areaMax", areaMax);
  v("landscapeAspect", landscapeAspect);
  v("portraitAspect", portraitAspect);
}

void AdFrameLayout::Start() { Apply(); }

void AdFrameLayout::LateUpdate() {
  if (Screen::Width() != laidOutWidth || Screen::Height() != laidOutHeight) Apply();
}

void AdFrameLayout::Compute(int width, int height, Vec2& anchorMin, Vec2& anchorMax) const {
  const float w = static_cast<float>(std::max(width, 1)), h = static_cast<float>(std::max(height, 1));
  // A square screen counts as landscape, and the floor keeps the later division by aspect finite.
  const float aspect = std::max(w >= h ? landscapeAspect : portraitAspect, 0.01f);
  const Vec2 lo = areaMin * Vec2(w, h), hi = areaMax * Vec2(w, h);
  const Vec2 area = glm::max(hi - lo, Vec2(1e-3f));  // never a division by zero, even on a 1 x 1 screen
  // The tighter side decides. At 1920 x 1080 with the defaults the area is 1017.6 x 723.6, a ratio
  // of 1.41 below 1.78, so the picture is 1017.6 x 572.4 and spans 0.24 to 0.77 of the height.
  Vec2 size = area.x / area.y > aspect ? Vec2(area.y * aspect, area.y) : Vec2(area.x, area.x / aspect);
  // Centred across, at the top of the share: a portrait picture stays clear of a bottom banner.
  const Vec2 centre((lo.x + hi.x) * 0.5f, hi.y - size.y * 0.5f);
  anchorMin = (centre - size * 0.5f) / Vec2(w, h);
  anchorMax = (centre + size * 0.5f) / Vec2(w, h);
}

void AdFrameLayout::Apply() {
  laidOutWidth = Screen::Width();
  laidOutHeight = Screen::Height();
  RectTransform* rt = frame ? frame.Get() : GetObject()->GetComponent<RectTransform>();
  if (!rt) return;
  Compute(laidOutWidth, laidOutHeight, rt->anchorMin, rt->anchorMax);
  // The anchors already hold the whole rect; an offset left here would shift or stretch it.
  rt->anchoredPosition = {0.f, 0.f};
  rt->sizeDelta = {0.f, 0.f};
}

}  // namespace sky
