#pragma once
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
    std::vector<int> nodeLabel;  // per node: the shown label it holds
  };

  // At most `maxShown` labels show.
  static void Place(std::vector<Label>& labels, const std::vector<Rect>& panels, int maxShown, Scratch& scratch);
  // Whether two rects share any area (touching edges do not count).
  static bool Overlap(const Rect& a, const Rect& b);

 private:
  LabelPlacer() = delete;
};

}  // namespace sky
