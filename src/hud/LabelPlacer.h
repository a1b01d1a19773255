#pragma once
#include <algorithm>
#include <vector>

#include "platform/ui/Rect.h"

namespace sky {

// Which labels may show: in falling priority, a label shows unless it overlaps a panel or a
// label already shown, so no two shown labels overlap and none lies over a panel. Rects share
// one space (screen pixels). Ties keep the given order.
class LabelPlacer {
 public:
  struct Label {
    Rect rect;
    float priority = 0.f;  // larger wins
    bool shown = false;    // the result
  };
  // Room the placement works in, kept by the caller between calls so that nothing is
  // allocated once it has grown.
  struct Scratch {
    std::vector<int> order;      // candidates by falling priority
    std::vector<int> cellHead;   // per grid cell: first node, or -1
    std::vector<int> nodeNext;   // per node: next node in its cell, or -1
    std::vector<Rect> nodeRect;  // per node: the shown rect it holds
    int nx = 1, ny = 1;
    float x0 = 0.f, y0 = 0.f, cellW = 1.f, cellH = 1.f;
  };

  // At most `maxShown` labels show.
  static void Place(std::vector<Label>& labels, const std::vector<Rect>& panels, int maxShown, Scratch& scratch);

  // The same rules for many candidates of which few can show: only the ones whose turn comes
  // are put in order, and only those are asked for their rect. `priorityOf(i)` is candidate i's
  // priority (never NaN); `rectOf(i, rect)` fills its rect and is false when it can never show;
  // `shown(i)` is called for each that shows, in falling priority. `area` is where the labels
  // mostly lie (any area gives the same answer; it only sizes the search grid).
  template <class PriorityOf, class RectOf, class Shown>
  static void PlaceByPriority(int candidates, const std::vector<Rect>& panels, int maxShown, Rect area,
                              Scratch& scratch, PriorityOf&& priorityOf, RectOf&& rectOf, Shown&& shown) {
    std::vector<int>& order = scratch.order;
    order.resize(static_cast<std::size_t>(std::max(candidates, 0)));
    for (int i = 0; i < candidates; ++i) order[static_cast<std::size_t>(i)] = i;
    PlaceOrder(panels, maxShown, area, scratch, priorityOf, rectOf, shown);
  }

  // Whether two rects share any area (touching edges do not count).
  static bool Overlap(const Rect& a, const Rect& b);

 private:
  LabelPlacer() = delete;

  // Places the candidates listed in scratch.order.
  template <class PriorityOf, class RectOf, class Shown>
  static void PlaceOrder(const std::vector<Rect>& panels, int maxShown, Rect area, Scratch& scratch,
                         PriorityOf& priorityOf, RectOf& rectOf, Shown& shown) {
    std::vector<int>& order = scratch.order;
    if (order.empty() || maxShown <= 0) return;
    ResetGrid(scratch, area);
    // Index as the tie-break: a strict order, so sorting a chunk at a time ends as a full sort would.
    auto before = [&](int a, int b) {
      const float pa = priorityOf(a), pb = priorityOf(b);
      return pa != pb ? pa > pb : a < b;
    };
    const std::size_t chunk = std::max<std::size_t>(64, static_cast<std::size_t>(maxShown) * 4);
    std::size_t sorted = 0;
    int count = 0;
    for (std::size_t k = 0; k < order.size() && count < maxShown; ++k) {
      if (k == sorted) {
        const std::size_t end = std::min(order.size(), sorted + chunk);
        const auto first = order.begin() + static_cast<std::ptrdiff_t>(sorted);
        const auto last = order.begin() + static_cast<std::ptrdiff_t>(end);
        if (last != order.end()) std::nth_element(first, last, order.end(), before);
        std::sort(first, last, before);
        sorted = end;
      }
      const int i = order[k];
      Rect rect;
      if (!rectOf(i, rect) || !Fits(rect, panels) || !GridFree(scratch, rect)) continue;
      GridAdd(scratch, rect);
      ++count;
      shown(i);
    }
  }

  // Whether a rect can show at all: a real area, off every panel.
  static bool Fits(const Rect& r, const std::vector<Rect>& panels);
  // Shown rects are filed in a coarse grid over `area`, so each candidate is tested only
  // against the shown ones near it.
  static void ResetGrid(Scratch& s, Rect area);
  static bool GridFree(const Scratch& s, const Rect& r);
  static void GridAdd(Scratch& s, const Rect& r);
};

}  // namespace sky
