/*
 * Each frame, after the updates, the screen rectangles of the active blockers are collected and
 * cut one after another out of the full screen. The rectangle left over then steers two things:
 * the main camera's lens shift and the universe's frame span. With the controls hidden nothing is
 * cut, so the shift returns to zero.
 */
#include "scene/PlayArea.h"

#include <algorithm>

#include "core/GalaxyManager.h"  // UniverseManager.h needs it complete
#include "core/UniverseManager.h"
#include "platform/Object.h"
#include "platform/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace sky {

void PlayArea::Fields(FieldVisitor& v) {
  v("shownWith", shownWith);
  v("universe", universe);
  v("blockers", blockers);
  v("fill", fill);
}

PlayArea::Box PlayArea::Free(float width, float height, const std::vector<Box>& blocked) {
  Box a{0.f, 0.f, width, height};
  for (const Box& b : blocked) {
    if (b.Width() < 0.5f || b.Height() < 0.5f) continue;  // shrunk to nothing: stepped aside
    if (b.x1 <= a.x0 || b.x0 >= a.x1 || b.y1 <= a.y0 || b.y0 >= a.y1) continue;
    const Box cuts[] = {{b.x1, a.y0, a.x1, a.y1}, {a.x0, a.y0, b.x0, a.y1}, {a.x0, b.y1, a.x1, a.y1},
                        {a.x0, a.y0, a.x1, b.y0}};
    // Of the parts left, the squarest that still holds the screen's middle (the view's own
    // centre is the better place for the body), else the squarest.
    const Box* best = nullptr;
    // The bonus outweighs any side in pixels, so a part holding the middle beats a larger one
    // without it; on a tie the earlier cut stays.
    auto score = [&](const Box& c) {
      const bool middle = c.x0 <= width * 0.5f && width * 0.5f <= c.x1 && c.y0 <= height * 0.5f && height * 0.5f <= c.y1;
      return (middle ? 1e6f : 0.f) + std::min(c.Width(), c.Height());
    };
    for (const Box& c : cuts)
      if (c.Width() > 0.f && c.Height() > 0.f && (!best || score(c) > score(*best))) best = &c;
    // An empty box at the middle leaves the lens unshifted, and the span falls to its lower limit.
    if (!best) return {width * 0.5f, height * 0.5f, width * 0.5f, height * 0.5f};  // covered whole
    a = *best;
  }
  return a;
}

void PlayArea::LateUpdate() {
  const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  const Object* with = shownWith.Get();
  boxes.clear();
  if (with && with->ActiveInHierarchy())
    for (const Ref<RectTransform>& ref : blockers) {
      RectTransform* rt = ref.Get();
      if (!rt || !rt->GetObject()->ActiveInHierarchy()) continue;
      Vec3 c[4];
      rt->GetWorldCorners(c);
      boxes.push_back({std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
                       std::max(c[0].y, c[2].y)});
    }
  area = Free(w, h, boxes);
  if (w < 1.f || h < 1.f) return;
  // Shift is the free centre's offset in half-screens: 500 of 600 pixels free from the bottom
  // gives 500 / 600 - 1 = -0.17.
  if (Camera* camera = Camera::Main())
    camera->lensShift = {(area.x0 + area.x1) / w - 1.f, (area.y0 + area.y1) / h - 1.f};
  if (UniverseManager* um = universe.Get())
    um->frameSpan = std::clamp(fill * std::min(area.Width(), area.Height()) / h, 0.05f, 1.f / 3.f);
}

}  // namespace sky
