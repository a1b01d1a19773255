#include "hud/LabelPlacer.h"

#include <algorithm>
#include <cmath>

namespace sky {

bool LabelPlacer::Overlap(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

void LabelPlacer::Place(std::vector<Label>& labels, const std::vector<Rect>& panels, int maxShown, Scratch& scratch) {
  std::vector<int>& order = scratch.order;
  order.clear();
  // What lies over a panel can never show: left out before the sort.
  float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const Rect& r = labels[i].rect;
    labels[i].shown = false;
    bool free = r.width > 0.f && r.height > 0.f && std::isfinite(r.x) && std::isfinite(r.y);
    for (std::size_t p = 0; free && p < panels.size(); ++p) free = !Overlap(r, panels[p]);
    if (!free) continue;
    if (order.empty()) {
      x0 = r.xMin(), y0 = r.yMin(), x1 = r.xMax(), y1 = r.yMax();
    } else {
      x0 = std::min(x0, r.xMin()), y0 = std::min(y0, r.yMin()), x1 = std::max(x1, r.xMax()),
      y1 = std::max(y1, r.yMax());
    }
    order.push_back(static_cast<int>(i));
  }
  if (order.empty()) return;
  // std::sort with the index as tie-break: stable without stable_sort's scratch allocation.
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    float pa = labels[static_cast<std::size_t>(a)].priority, pb = labels[static_cast<std::size_t>(b)].priority;
    return pa != pb ? pa > pb : a < b;
  });

  // Shown labels are filed in a coarse grid over the candidates' bounds, so each candidate is
  // tested only against the shown ones near it.
  constexpr int kMaxCells = 48;
  const float spanX = std::max(x1 - x0, 1e-3f), spanY = std::max(y1 - y0, 1e-3f);
  const int nx = std::clamp(static_cast<int>(spanX / 64.f) + 1, 1, kMaxCells);
  const int ny = std::clamp(static_cast<int>(spanY / 32.f) + 1, 1, kMaxCells);
  const float cellW = spanX / static_cast<float>(nx), cellH = spanY / static_cast<float>(ny);
  auto cellX = [&](float x) { return std::clamp(static_cast<int>((x - x0) / cellW), 0, nx - 1); };
  auto cellY = [&](float y) { return std::clamp(static_cast<int>((y - y0) / cellH), 0, ny - 1); };
  scratch.cellHead.assign(static_cast<std::size_t>(nx * ny), -1);
  scratch.nodeNext.clear();
  scratch.nodeLabel.clear();

  int count = 0;
  for (std::size_t k = 0; k < order.size() && count < maxShown; ++k) {
    Label& label = labels[static_cast<std::size_t>(order[k])];
    const int cx0 = cellX(label.rect.xMin()), cx1 = cellX(label.rect.xMax());
    const int cy0 = cellY(label.rect.yMin()), cy1 = cellY(label.rect.yMax());
    bool free = true;
    for (int cy = cy0; free && cy <= cy1; ++cy)
      for (int cx = cx0; free && cx <= cx1; ++cx)
        for (int n = scratch.cellHead[static_cast<std::size_t>(cy * nx + cx)]; free && n >= 0;
             n = scratch.nodeNext[static_cast<std::size_t>(n)])
          free = !Overlap(label.rect,
                          labels[static_cast<std::size_t>(scratch.nodeLabel[static_cast<std::size_t>(n)])].rect);
    if (!free) continue;
    label.shown = true;
    ++count;
    for (int cy = cy0; cy <= cy1; ++cy)
      for (int cx = cx0; cx <= cx1; ++cx) {
        int& head = scratch.cellHead[static_cast<std::size_t>(cy * nx + cx)];
        scratch.nodeNext.push_back(head);
        scratch.nodeLabel.push_back(order[k]);
        head = static_cast<int>(scratch.nodeNext.size()) - 1;
      }
  }
}

}  // namespace sky
