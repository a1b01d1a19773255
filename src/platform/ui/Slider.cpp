#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace sky {

void Slider::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v("fillRect", fillRect);
  v("handleRect", handleRect);
  v("direction", direction);
  v("minValue", minValue);
  v("maxValue", maxValue);
  v("wholeNumbers", wholeNumbers);
  v("value", value);
  v("onValueChanged", onValueChanged);
}

void Slider::Awake() {
  Selectable::Awake();
  if (!targetGraphic && handleRect && handleRect->GetObject())
    targetGraphic = handleRect->GetObject()->GetComponent<Graphic>();
  value = ClampValue(value);
  UpdateVisuals();
}

float Slider::ClampValue(float input) const {
  if (std::isnan(input)) input = minValue;
  // Same order as a plain clamp: below the minimum wins, so reversed bounds give the minimum.
  float v = input < minValue ? minValue : (input > maxValue ? maxValue : input);
  if (wholeNumbers) v = std::trunc(v);
  return v;
}

void Slider::Set(float input, bool notify) {
  float v = ClampValue(input);
  if (v == value) return;
  value = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v) {
  if (v == minValue) return;
  minValue = v;
  Set(value, true);
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  if (v == maxValue) return;
  maxValue = v;
  Set(value, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  if (whole == wholeNumbers) return;
  wholeNumbers = whole;
  Set(value, true);
  UpdateVisuals();
}

float Slider::NormalizedValue() const {
  float span = maxValue - minValue;
  if (std::abs(span) < 1e-6f) return 0.f;
  return std::clamp((value - minValue) / span, 0.f, 1.f);
}

void Slider::SetNormalizedValue(float n) {
  n = std::isnan(n) ? 0.f : std::clamp(n, 0.f, 1.f);
  SetValue(minValue + (maxValue - minValue) * n);
}

void Slider::SetDirection(Direction d, bool includeRectLayouts) {
  int oldAxis = AxisIndex();
  bool oldReversed = Reversed();
  direction = d;
  if (includeRectLayouts) {
    if (auto* rt = GetObject() ? GetObject()->GetComponent<RectTransform>() : nullptr) {
      // The slider keeps its place; its parts are turned inside it.
      if (AxisIndex() != oldAxis) rt->FlipLayoutAxes(true, true);
      if (Reversed() != oldReversed) rt->FlipLayoutOnAxis(static_cast<RectTransform::Axis>(AxisIndex()), true, true);
    }
  }
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  int axis = AxisIndex();
  float n = NormalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    Vec2 aMin{0.f}, aMax{1.f};
    Image* image = fill->GetObject() ? fill->GetObject()->GetComponent<Image>() : nullptr;
    if (image && image->type == Image::Type::Filled) {
      image->SetFillAmount(n);
    } else if (Reversed()) {
      aMin[axis] = 1.f - n;
    } else {
      aMax[axis] = n;
    }
    fill->anchorMin = aMin;
    fill->anchorMax = aMax;
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vec2 aMin{0.f}, aMax{1.f};
    aMin[axis] = aMax[axis] = Reversed() ? 1.f - n : n;
    handle->anchorMin = aMin;
    handle->anchorMax = aMax;
  }
}

void Slider::OnPointerDown(Vec2 screenPoint) {
  Selectable::OnPointerDown(screenPoint);
  if (!IsInteractable()) return;
  dragOffset = Vec2(0.f);
  // Grabbing the handle keeps its offset; a press on the track jumps to the pointer.
  if (RectTransform* handle = handleRect.Get(); handle && handle->ContainsScreenPoint(screenPoint)) {
    Mat4 m = handle->LocalToWorld();
    sky::Rect r = handle->Rect();
    Vec4 c = m * Vec4(r.Center(), 0.f, 1.f);
    dragOffset = screenPoint - Vec2(c);
  }
  UpdateDrag(screenPoint);
}

void Slider::OnDrag(Vec2 screenPoint) {
  if (pressed && IsInteractable()) UpdateDrag(screenPoint);
}

void Slider::UpdateDrag(Vec2 screenPoint) {
  // The handle travels inside its parent's rect (the handle area); without a handle, the fill's
  // parent; without either, the slider itself.
  RectTransform* area = nullptr;
  if (RectTransform* h = handleRect.Get()) area = h->ParentRect();
  if (!area)
    if (RectTransform* f = fillRect.Get()) area = f->ParentRect();
  if (!area) area = GetObject() ? GetObject()->GetComponent<RectTransform>() : nullptr;
  if (!area) return;
  Mat4 inv = glm::inverse(area->LocalToWorld());
  Vec2 p = screenPoint - dragOffset;
  Vec4 local = inv * Vec4(p, 0.f, 1.f);
  sky::Rect r = area->Rect();
  int axis = AxisIndex();
  float length = axis == 0 ? r.width : r.height;
  if (length <= 0.f) return;
  float t = ((axis == 0 ? local.x : local.y) - (axis == 0 ? r.x : r.y)) / length;
  if (!std::isfinite(t)) return;  // a collapsed (zero-scale) track has no position to map
  t = std::clamp(t, 0.f, 1.f);
  SetNormalizedValue(Reversed() ? 1.f - t : t);
}

}  // namespace sky
