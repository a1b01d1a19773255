#include "platform/ui/Button.h"

#include "platform/ui/PointerInput.h"

namespace sky {

void Button::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v("heldVirtualButton", heldVirtualButton);
  v("onClick", onClick);
}

void Button::OnDestroy() {
  Hold(false);
  Selectable::OnDestroy();
}

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerDown(Vec2 screenPoint) {
  Selectable::OnPointerDown(screenPoint);
  if (IsInteractable()) Hold(true);
}

void Button::OnPointerUp(Vec2 screenPoint, bool inside) {
  bool wasPressed = pressed;
  Selectable::OnPointerUp(screenPoint, inside);
  Hold(false);
  if (wasPressed && inside) Press();
}

void Button::OnPointerCancel() {
  Selectable::OnPointerCancel();
  Hold(false);
}

void Button::Hold(bool held) {
  if (held == holding.on) return;
  holding.on = held;
  if (!heldVirtualButton.empty()) PointerInput::SetVirtualButtonHeld(heldVirtualButton, held);
}

}  // namespace sky
