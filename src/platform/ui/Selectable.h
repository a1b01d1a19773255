#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sky {

class Graphic;
class RectTransform;

// Base of the widgets the pointer works: interactable flag, state tints of the target graphic
// and the pointer state the event system keeps for it.
class Selectable : public Component {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  bool interactable = true;
  Ref<Graphic> targetGraphic;  // tinted by state; none: the graphic on the same object
  Vec4 normalColor{1.f, 1.f, 1.f, 1.f};
  Vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
  Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.f};
  Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;

  bool IsInteractable() const;  // interactable and active
  void SetInteractable(bool value) { interactable = value; }
  State CurrentState() const;
  bool IsPointerInside() const { return pointerInside; }
  bool IsPressed() const { return pressed; }

  // Event-system side: pointer 0 entered/left, went down on it, moved while pressed, went up.
  virtual void OnPointerEnter() { pointerInside = true; }
  virtual void OnPointerExit() { pointerInside = false; }
  virtual void OnPointerDown(Vec2 screenPoint) {
    (void)screenPoint;
    pressed = true;
  }
  virtual void OnDrag(Vec2 screenPoint) { (void)screenPoint; }
  // `inside`: released over this widget (a click for a button).
  virtual void OnPointerUp(Vec2 screenPoint, bool inside) {
    (void)screenPoint;
    (void)inside;
    pressed = false;
  }
  // Press ended without a release (widget hidden, touch cancelled).
  virtual void OnPointerCancel() {
    pressed = false;
    pointerInside = false;
  }

  // Writes the state colour into the target graphic's tint.
  void ApplyTint();
  Graphic* ResolvedTarget() const;

 protected:
  bool pointerInside = false;
  bool pressed = false;
};

}  // namespace sky
