/*
 * Swaps a widget's rect and text size between the compact record and the landscape one. Both
 * directions go through Put, which compares the rect with the record before it writes, so the call
 * repeated each frame costs only a comparison once the widget is in place.
 */
#include "scene/CompactPlace.h"

#include <cmath>

#include "menus/AutoRotateSetTextFont.h"
#include "platform/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sky {

namespace {

bool Near(Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f; }

// Puts a record in, the pivot first: a record keeps the rect's own pivot, so its offsets land
// where they say. Held every frame: a rect already in place is not touched.
void Put(RectTransform& rt, const CompactPlace::Settings& s, bool sized) {
  const CompactPlace::Settings now = CompactPlace::Settings::Of(rt);
  // The slack of 0.01 units keeps float rounding from causing a write every frame. An unsized
  // record is matched by anchored position, so a size changed elsewhere does not count as a
  // difference.
  if (Near(now.pivot, s.pivot) && Near(now.anchorMin, s.anchorMin) && Near(now.anchorMax, s.anchorMax) &&
      (sized ? Near(now.offsetMin, s.offsetMin) && Near(now.offsetMax, s.offsetMax)
             : Near(now.anchoredPosition, s.anchoredPosition)))
    return;
  rt.pivot = s.pivot;
  rt.anchorMax = s.anchorMax;
  rt.anchorMin = s.anchorMin;
  if (sized) {
    rt.SetOffsetMax(s.offsetMax);
    rt.SetOffsetMin(s.offsetMin);
  } else {
    rt.anchoredPosition = s.anchoredPosition;
  }
}

}  // namespace

void CompactPlace::Fields(FieldVisitor& v) {
  v("placed", placed);
  v("compact", compact);
  v("landscape", landscape);
  v("sized", sized);
  v("fontSize", fontSize);
  v("landscapeFontSize", landscapeFontSize);
}

void CompactPlace::CompactOn() {
  Object* o = GetObject();
  if (!o) return;
  if (auto* rt = placed ? o->GetComponent<RectTransform>() : nullptr) Put(*rt, compact, sized);
  if (auto* text = fontSize > 0 ? o->GetComponent<Text>() : nullptr)
    if (text->fontSize != fontSize) text->fontSize = fontSize;
}

// On a turn upright, a widget with its own turning component is left to it. One without that
// component gets the landscape record back even in portrait, since nothing here would otherwise
// undo the compact one.
void CompactPlace::CompactOff(bool portrait) {
  Object* o = GetObject();
  if (!o) return;
  if (auto* rt = placed ? o->GetComponent<RectTransform>() : nullptr)
    if (!portrait || !o->GetComponent<AutoRotateSetRectTransform>()) Put(*rt, landscape, sized);
  if (auto* text = fontSize > 0 ? o->GetComponent<Text>() : nullptr)
    if (!portrait || !o->GetComponent<AutoRotateSetTextFont>()) text->fontSize = landscapeFontSize;
}

}  // namespace sky
