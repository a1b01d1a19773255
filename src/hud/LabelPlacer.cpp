#include "hud/LabelPlacer.h"

#include <algorithm>

namespace sky {

bool LabelPlacer::Overlap(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

void LabelPlacer::Place(std::vector<Label>& labels, const std::vector<Rect>& panels, int maxShown,
                        std::vector<int>& order) {
  order.clear();
  for (std::size_t i = 0; i < labels.size(); ++i) {
    labels[i].shown = false;
    order.push_back(static_cast<int>(i));
  }
  // std::sort with the index as tie-break: stable without stable_sort's scratch allocation.
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    float pa = labels[static_cast<std::size_t>(a)].priority, pb = labels[static_cast<std::size_t>(b)].priority;
    return pa != pb ? pa > pb : a < b;
  });
  // The shown ones are the first `count` entries of `order` after this loop rearranges it.
  int count = 0;
  for (std::size_t k = 0; k < order.size() && count < maxShown; ++k) {
    Label& label = labels[static_cast<std::size_t>(order[k])];
    bool free = label.rect.width > 0.f && label.rect.height > 0.f;
    for (std::size_t p = 0; free && p < panels.size(); ++p) free = !Overlap(label.rect, panels[p]);
    for (int s = 0; free && s < count; ++s) free = !Overlap(label.rect, labels[static_cast<std::size_t>(order[static_cast<std::size_t>(s)])].rect);
    if (!free) continue;
    label.shown = true;
    std::swap(order[static_cast<std::size_t>(count)], order[k]);
    ++count;
  }
}

}  // namespace sky
