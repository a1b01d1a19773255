/*
 * Copies a stored layout onto the object's own RectTransform when the orientation changes.
 * FindTarget looks the rect up before the first reaction, and SetRectTransform then writes the
 * groups whose flags are set, in the order position, anchors, offsets, pivot.
 */
#include "menus/AutoRotateSetRectTransform.h"

#include "platform/Object.h"
#include "platform/ui/RectTransform.h"

namespace sky {

void AutoRotateSetRectTransform::RectTransformSettings::Fields(FieldVisitor& v) {
  v("anchoredPosition", anchoredPosition);
  v("anchoredPosition3D", anchoredPosition3D);
  v("offsetMin", offsetMin);
  v("offsetMax", offsetMax);
  v("anchorMin", anchorMin);
  v("anchorMax", anchorMax);
  v("pivot", pivot);
}

AutoRotateSetRectTransform::RectTransformSettings AutoRotateSetRectTransform::RectTransformSettings::Of(
    RectTransform& rect) {
  RectTransformSettings s;
  // Both positions are read from the same rect, which keeps the 2-D and 3-D copies in step.
  s.anchoredPosition = rect.anchoredPosition;
  s.anchoredPosition3D = rect.AnchoredPosition3D();
  s.offsetMin = rect.OffsetMin();
  s.offsetMax = rect.OffsetMax();
  s.anchorMin = rect.anchorMin;
  s.anchorMax = rect.anchorMax;
  s.pivot = rect.pivot;
  return s;
}

void AutoRotateSetRectTransform::Fields(FieldVisitor& v) {
  v("portraitRectXform", portraitRectXform);
  v("landscapeRectXform", landscapeRectXform);
  v("setPosition", setPosition);
  v("setOffset", setOffset);
  v("setAnchor", setAnchor);
  v("setPivot", setPivot);
  v("rectXform", rectXform);
}

void AutoRotateSetRectTransform::FindTarget() {
  // Null without an object or a rect, and SetRectTransform then returns early.
  rectXform = GetObject() ? GetObject()->GetComponent<RectTransform>() : nullptr;
}

void AutoRotateSetRectTransform::SetRectTransform(const RectTransformSettings& settings) {
  RectTransform* rect = rectXform.Get();
  if (!rect) return;
  if (setPosition) {
    rect->SetAnchoredPosition(settings.anchoredPosition);
    rect->SetAnchoredPosition3D(settings.anchoredPosition3D);
  }
  if (setAnchor) {
    rect->SetAnchorMax(settings.anchorMax);
    rect->SetAnchorMin(settings.anchorMin);
  }
  // Offsets fix size and position together, so they should agree with the position above: (10, 10)
  // and (110, 60) with a centre pivot put it at (60, 35).
  if (setOffset) {
    rect->SetOffsetMax(settings.offsetMax);
    rect->SetOffsetMin(settings.offsetMin);
  }
  if (setPivot) rect->SetPivot(settings.pivot);
}

}  // namespace sky
