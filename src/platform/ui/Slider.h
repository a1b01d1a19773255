#pragma once
#include "platform/Hook.h"
#include "platform/Ref.h"
#include "platform/ui/Selectable.h"

namespace sky {

class RectTransform;

// A value between minValue and maxValue, dragged along one axis. Setting the value clamps it
// to the range (and truncates it toward zero with wholeNumbers); onValueChanged fires only when
// the stored value changes, also when a new minimum or maximum clamps it. Bounds are not
// reordered: with minValue above maxValue, values below the minimum read as the minimum.
class Slider : public Selectable {
  SKY_COMPONENT(Slider)
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Hook<float> onValueChanged;
  Ref<RectTransform> fillRect;    // stretched from the start to the value
  Ref<RectTransform> handleRect;  // placed at the value

  void Fields(FieldVisitor& v) override;
  void Awake() override;

  float MinValue() const { return minValue; }
  float MaxValue() const { return maxValue; }
  float Value() const { return value; }
  bool WholeNumbers() const { return wholeNumbers; }
  Direction GetDirection() const { return direction; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  void SetWholeNumbers(bool whole);
  // Value as a fraction of the range (0 when the range is empty).
  float NormalizedValue() const;
  void SetNormalizedValue(float n);
  // Turns the slider; with includeRectLayouts its own layout and children are flipped so the
  // look follows (swapped axes for a turn between horizontal and vertical, mirrored otherwise).
  void SetDirection(Direction d, bool includeRectLayouts);

  // Places fill and handle for the current value.
  void UpdateVisuals();

  void OnPointerDown(Vec2 screenPoint) override;
  void OnDrag(Vec2 screenPoint) override;

 private:
  void Set(float input, bool notify);
  float ClampValue(float input) const;
  void UpdateDrag(Vec2 screenPoint);
  bool Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
  int AxisIndex() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }

  float minValue = 0.f;
  float maxValue = 1.f;
  float value = 0.f;
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;
  Vec2 dragOffset{0.f};  // pointer minus handle centre at the press, so a handle grab does not jump
};

}  // namespace sky
