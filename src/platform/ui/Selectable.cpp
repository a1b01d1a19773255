#include "platform/ui/Selectable.h"

#include "platform/Object.h"
#include "platform/ui/Graphic.h"

namespace sky {

void Selectable::Fields(FieldVisitor& v) {
  v("interactable", interactable);
  v("targetGraphic", targetGraphic);
  v("normalColor", normalColor);
  v("highlightedColor", highlightedColor);
  v("pressedColor", pressedColor);
  v("disabledColor", disabledColor);
}

void Selectable::Awake() {
  if (!targetGraphic && GetObject()) targetGraphic = GetObject()->GetComponent<Graphic>();
}

void Selectable::OnDestroy() {
  pressed = false;
  pointerInside = false;
}

bool Selectable::IsInteractable() const { return interactable && IsActiveAndEnabled(); }

Selectable::State Selectable::CurrentState() const {
  if (!interactable) return State::Disabled;
  if (pressed && pointerInside) return State::Pressed;
  if (pointerInside || pressed) return State::Highlighted;
  return State::Normal;
}

Graphic* Selectable::ResolvedTarget() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return GetObject() ? GetObject()->GetComponent<Graphic>() : nullptr;
}

void Selectable::ApplyTint() {
  Graphic* g = ResolvedTarget();
  if (!g) return;
  switch (CurrentState()) {
    case State::Normal: g->tint = normalColor; break;
    case State::Highlighted: g->tint = highlightedColor; break;
    case State::Pressed: g->tint = pressedColor; break;
    case State::Disabled: g->tint = disabledColor; break;
  }
}

}  // namespace sky
