#include "scene/CompactLayout.h"

#include "platform/Object.h"
#include "platform/ui/Canvas.h"

namespace sky {

void CompactLayout::Fields(FieldVisitor& v) {
  v("maxCanvasHeight", maxCanvasHeight);
  v("canvas", canvas);
}

void CompactLayout::FindTarget() {
  if (!canvas && GetObject()) canvas = GetObject()->GetComponent<Canvas>();
}

bool CompactLayout::Short() const {
  const Canvas* c = canvas.Get();
  return c && c->Size().y < maxCanvasHeight - 0.5f;
}

// The landscape records have just gone in: a short canvas puts the compact ones over them.
void CompactLayout::LandscapeAction() {
  landscape = true;
  compact = Short();
  if (compact) CompactOn.Invoke();
}

void CompactLayout::PortraitAction() {
  landscape = false;
  if (!compact) return;
  compact = false;
  CompactOff.Invoke();
}

void CompactLayout::LateUpdate() {
  if (!landscape) return;
  if (compact != Short()) {
    compact = !compact;
    if (!compact) CompactOff.Invoke();
  }
  // Held, not set once: a screen first shown puts its landscape places in at its first frame.
  if (compact) CompactOn.Invoke();
}

}  // namespace sky
