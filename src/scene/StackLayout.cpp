#include "scene/StackLayout.h"

#include <algorithm>

#include "platform/Object.h"
#include "platform/ui/RectTransform.h"

namespace sky {

void StackLayout::Arrangement::Fields(FieldVisitor& v) {
  v("anchor", anchor);
  v("pivot", pivot);
  v("position", position);
  v("columns", columns);
  v("cellSize", cellSize);
  v("spacing", spacing);
  v("padding", padding);
  v("maxHeight", maxHeight);
  v("minCellHeight", minCellHeight);
  v("maxWidth", maxWidth);
}

void StackLayout::Use(const Arrangement& a) {
  arrangement = a;
  Relayout();
}

void StackLayout::Relayout() {
  Object* object = GetObject();
  auto* own = object ? object->GetComponent<RectTransform>() : nullptr;
  if (!own) return;
  const Arrangement& a = arrangement;
  int shown = 0;
  for (const auto& child : object->Children())
    if (child->ActiveSelf() && child->GetComponent<RectTransform>()) ++shown;
  // The fewest columns whose rows fit the height, with cells no shorter than the minimum.
  int columns = std::max(1, a.columns);
  Vec2 cell = a.cellSize;
  for (;; ++columns) {
    const int rows = (shown + columns - 1) / columns;
    if (a.maxHeight <= 0.f || rows <= 1 || columns >= std::max(1, shown)) break;
    const float room = (a.maxHeight - 2.f * a.padding - static_cast<float>(rows - 1) * a.spacing.y) /
                       static_cast<float>(rows);
    if (room >= std::min(a.cellSize.y, std::max(a.minCellHeight, 1.f))) {
      cell.y = std::min(a.cellSize.y, room);
      break;
    }
  }
  if (a.maxWidth > 0.f)
    cell.x = std::min(cell.x, (a.maxWidth - 2.f * a.padding - static_cast<float>(columns - 1) * a.spacing.x) /
                                  static_cast<float>(columns));
  const int rows = (shown + columns - 1) / columns;
  const int usedColumns = std::min(columns, std::max(1, shown));
  const float width = static_cast<float>(usedColumns) * cell.x + static_cast<float>(usedColumns - 1) * a.spacing.x;
  const float height = rows > 0 ? static_cast<float>(rows) * cell.y + static_cast<float>(rows - 1) * a.spacing.y : 0.f;
  own->anchorMin = own->anchorMax = a.anchor;
  own->pivot = a.pivot;
  own->anchoredPosition = a.position;
  own->sizeDelta = {width + 2.f * a.padding, height + 2.f * a.padding};

  int index = 0;
  for (const auto& child : object->Children()) {
    auto* rt = child->GetComponent<RectTransform>();
    if (!child->ActiveSelf() || !rt) continue;
    const int row = index / columns, column = index % columns;
    ++index;
    rt->anchorMin = rt->anchorMax = {0.5f, 1.f};
    rt->pivot = {0.5f, 1.f};
    rt->sizeDelta = cell;
    rt->anchoredPosition = {-0.5f * width + 0.5f * cell.x + static_cast<float>(column) * (cell.x + a.spacing.x),
                            -a.padding - static_cast<float>(row) * (cell.y + a.spacing.y)};
  }
}

}  // namespace sky
