#include "scene/CompactLayout.h"

#include "platform/Object.h"
#include "platform/Scene.h"
#include "scene/CompactAware.h"
#include "platform/ui/Canvas.h"

namespace sky {

void CompactLayout::Fields(FieldVisitor& v) {
  v("maxCanvasHeight", maxCanvasHeight);
  v("canvas", canvas);
}

namespace {
void Gather(Object& o, std::vector<std::pair<Ref<Component>, CompactAware*>>& into) {
  for (const auto& c : o.Components())
    if (auto* step = dynamic_cast<CompactAware*>(c.get())) into.emplace_back(c.get(), step);
  for (const auto& child : o.Children()) Gather(*child, into);
}
}  // namespace

void CompactLayout::FindTarget() {
  if (!canvas && GetObject()) canvas = GetObject()->GetComponent<Canvas>();
  steps.clear();
  if (Scene* scene = GetScene())
    for (const auto& root : scene->Roots()) Gather(*root, steps);
}

void CompactLayout::On() {
  for (const auto& [ref, step] : steps)
    if (ref) step->CompactOn();
  CompactOn.Invoke();
}

void CompactLayout::Off(bool portrait) {
  for (const auto& [ref, step] : steps)
    if (ref) step->CompactOff(portrait);
  CompactOff.Invoke();
}

bool CompactLayout::Short() const {
  const Canvas* c = canvas.Get();
  return c && c->Size().y < maxCanvasHeight - 0.5f;
}

// The landscape records have just gone in: a short canvas puts the compact ones over them.
void CompactLayout::LandscapeAction() {
  landscape = true;
  compact = Short();
  if (compact) On();
}

void CompactLayout::PortraitAction() {
  landscape = false;
  if (!compact) return;
  compact = false;
  Off(true);
}

void CompactLayout::LateUpdate() {
  if (!landscape) return;
  if (compact != Short()) {
    compact = !compact;
    if (!compact) Off(false);
  }
  // Held, not set once: a screen first shown puts its landscape places in at its first frame.
  if (compact) On();
}

}  // namespace sky
