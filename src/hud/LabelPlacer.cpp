/*
 * Chooses which rects may show so that none touches a panel's area or another chosen rect. Place
 * drops the labels that fail Fits, measures the box round the rest and hands their indexes to
 * PlaceOrder, which takes them by falling priority, asks GridFree about each and files the winners
 * with GridAdd. The working state lives in the caller's Scratch, and ResetGrid must run before the
 * first query of a placement.
 */
#include "hud/LabelPlacer.h"

#include <algorithm>
#include <cmath>

namespace sky {

bool LabelPlacer::Overlap(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

bool LabelPlacer::Fits(const Rect& r, const std::vector<Rect>& panels) {
  // Written as a negated test so that a NaN width or height is refused along with zero and
  // negative ones.
  if (!(r.width > 0.f && r.height > 0.f && std::isfinite(r.x) && std::isfinite(r.y))) return false;
  for (const Rect& p : panels)
    if (Overlap(r, p)) return false;
  return true;
}

void LabelPlacer::ResetGrid(Scratch& s, Rect area) {
  constexpr int kMaxCells = 48;
  const bool finite = std::isfinite(area.x) && std::isfinite(area.y) && std::isfinite(area.width) &&
                      std::isfinite(area.height);
  // Any finite area gives right answers, since Cell clamps what falls outside it; a poor one only
  // crowds more rects into the same cells.
  if (!finite) area = {0.f, 0.f, 1.f, 1.f};
  const float spanX = std::max(area.width, 1e-3f), spanY = std::max(area.height, 1e-3f);
  // An area of 1920 by 1080 gives 31 columns and 34 rows, with cells about 61.9 by 31.8.
  s.nx = std::clamp(static_cast<int>(spanX / 64.f) + 1, 1, kMaxCells);
  s.ny = std::clamp(static_cast<int>(spanY / 32.f) + 1, 1, kMaxCells);
  s.x0 = area.x;
  s.y0 = area.y;
  s.cellW = spanX / static_cast<float>(s.nx);
  s.cellH = spanY / static_cast<float>(s.ny);
  s.cellHead.assign(static_cast<std::size_t>(s.nx * s.ny), -1);
  s.nodeNext.clear();
  s.nodeRect.clear();
}

namespace {
// Clamped and monotonic: two rects that overlap always share a cell, whatever the grid's area.
int Cell(float v, float origin, float size, int cells) {
  const float c = (v - origin) / size;
  // Negated so that NaN lands in cell 0; the upper bound is compared as a float, so a huge value
  // is never cast to int.
  if (!(c > 0.f)) return 0;
  return c >= static_cast<float>(cells - 1) ? cells - 1 : static_cast<int>(c);
}
}  // namespace

bool LabelPlacer::GridFree(const Scratch& s, const Rect& r) {
  const int cx0 = Cell(r.xMin(), s.x0, s.cellW, s.nx), cx1 = Cell(r.xMax(), s.x0, s.cellW, s.nx);
  const int cy0 = Cell(r.yMin(), s.y0, s.cellH, s.ny), cy1 = Cell(r.yMax(), s.y0, s.cellH, s.ny);
  for (int cy = cy0; cy <= cy1; ++cy)
    for (int cx = cx0; cx <= cx1; ++cx)
      for (int n = s.cellHead[static_cast<std::size_t>(cy * s.nx + cx)]; n >= 0;
           n = s.nodeNext[static_cast<std::size_t>(n)])
        if (Overlap(r, s.nodeRect[static_cast<std::size_t>(n)])) return false;
  return true;
}

void LabelPlacer::GridAdd(Scratch& s, const Rect& r) {
  const int cx0 = Cell(r.xMin(), s.x0, s.cellW, s.nx), cx1 = Cell(r.xMax(), s.x0, s.cellW, s.nx);
  const int cy0 = Cell(r.yMin(), s.y0, s.cellH, s.ny), cy1 = Cell(r.yMax(), s.y0, s.cellH, s.ny);
  for (int cy = cy0; cy <= cy1; ++cy)
    for (int cx = cx0; cx <= cx1; ++cx) {
      int& head = s.cellHead[static_cast<std::size_t>(cy * s.nx + cx)];
      // The new node goes in front of the cell's chain. A rect spanning two by two cells gets four
      // nodes, each with its own copy, and both arrays grow together so one index serves them.
      s.nodeNext.push_back(head);
      s.nodeRect.push_back(r);
      head = static_cast<int>(s.nodeNext.size()) - 1;
    }
}

void LabelPlacer::Place(std::vector<Label>& labels, const std::vector<Rect>& panels, int maxShown, Scratch& scratch) {
  std::vector<int>& order = scratch.order;
  order.clear();
  // What lies over a panel can never show: left out before the sort.
  float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const Rect& r = labels[i].rect;
    labels[i].shown = false;
    if (!Fits(r, panels)) continue;
    // The first fitting label seeds the box; starting from the zeros would stretch it to the
    // origin.
    if (order.empty()) {
      x0 = r.xMin(), y0 = r.yMin(), x1 = r.xMax(), y1 = r.yMax();
    } else {
      x0 = std::min(x0, r.xMin()), y0 = std::min(y0, r.yMin()), x1 = std::max(x1, r.xMax()),
      y1 = std::max(y1, r.yMax());
    }
    order.push_back(static_cast<int>(i));
  }
  auto priorityOf = [&](int i) { return labels[static_cast<std::size_t>(i)].priority; };
  auto rectOf = [&](int i, Rect& r) {
    r = labels[static_cast<std::size_t>(i)].rect;
    return true;
  };
  auto shown = [&](int i) { labels[static_cast<std::size_t>(i)].shown = true; };
  PlaceOrder(panels, maxShown, Rect{x0, y0, x1 - x0, y1 - y0}, scratch, priorityOf, rectOf, shown);
}

}  // namespace sky
