/*
 * Arranges the shown children of a widget in a grid and sizes the widget to fit. Relayout does all
 * the placing, from the arrangement in use: it derives width and height limits, tries growing
 * column counts until the rows fit, then writes the rects. It runs again in every LateUpdate, so
 * changes to children or captions need no notice, and CaptionNeed caches its measurements to keep
 * that cheap. Turning the screen or going compact merely swaps the arrangement through Use.
 */
#include "scene/StackLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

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
  v("minCellWidth", minCellWidth);
  v("nearClearance", nearClearance);
  v("minCellPixels", minCellPixels);
  v("reserveHeight", reserveHeight);
  v("middleClearance", middleClearance);
}

namespace {

// The first text at or below `o`.
Text* CaptionOf(Object& o) {
  if (auto* t = o.GetComponent<Text>()) return t;
  for (const auto& child : o.Children())
    if (Text* t = CaptionOf(*child)) return t;
  return nullptr;
}

}  // namespace

// Height a cell `width` wide needs for `cell`'s caption, its insets kept.
float StackLayout::CaptionNeed(std::size_t index, Object& cell, float width) {
  Text* t = CaptionOf(cell);
  auto* own = cell.GetComponent<RectTransform>();
  auto* textRect = t ? t->GetObject()->GetComponent<RectTransform>() : nullptr;
  if (!t || !own || !textRect || t->text.empty()) return 0.f;
  // The difference between cell and text rect is the margin round the caption; it is carried over
  // to the width being tried, which the cell may not have yet.
  const Vec2 insets = own->Rect().Size() - textRect->Rect().Size();
  if (measured.size() <= index) measured.resize(index + 1);
  Measured& m = measured[index];
  // Exact float comparison is enough here, because an unchanged layout computes the same width
  // again.
  if (m.text == t->text && m.fontSize == t->fontSize && m.width == width && m.insetY == insets.y) return m.height;
  TextLayout& layout = measure;
  TextLayout::Settings st;
  st.fontSize = static_cast<float>(std::max(t->fontSize, 0));
  st.wrap = t->horizontalOverflow == HorizontalWrapMode::Wrap;
  st.truncate = false;
  st.lineSpacing = t->lineSpacing;
  // The height of 0 does no harm with truncation off: the full wrapped height is what gets
  // measured.
  st.rectSize = {std::max(width - insets.x, 1.f), 0.f};
  layout.Build(Font::ForStyle(t->fontStyle), t->text, st);
  m.text = t->text;
  m.fontSize = t->fontSize;
  m.width = width;
  m.insetY = insets.y;
  m.height = layout.Height() + std::max(insets.y, 0.f);
  return m.height;
}

void StackLayout::Fields(FieldVisitor& v) {
  v("arrangement", arrangement);
  v("turnsWithScreen", turnsWithScreen);
  v("landscape", landscape);
  v("portrait", portrait);
  v("hasCompact", hasCompact);
  v("compact", compact);
}

void StackLayout::Awake() {
  if (turnsWithScreen) arrangement = landscape;
  // Kept because Use overwrites `arrangement`; CompactOff needs this copy to bring back a stack
  // that does not turn.
  built = arrangement;
}

void StackLayout::CompactOn() {
  // Cell size tells whether the compact arrangement is already in use, so `compact` takes effect
  // only if its cellSize differs from the current one.
  if (hasCompact && arrangement.cellSize != compact.cellSize) Use(compact);
}

void StackLayout::CompactOff(bool portrait) {
  // The parameter hides the member `portrait`: here it is a flag, and when it is set the
  // arrangement stays as it is.
  if (hasCompact && !portrait) Use(turnsWithScreen ? landscape : built);
}

void StackLayout::Start() {
  AutoRotateAction::Start();
  Relayout();
}

void StackLayout::LandscapeAction() {
  if (turnsWithScreen) Use(landscape);
}

void StackLayout::PortraitAction() {
  if (turnsWithScreen) Use(portrait);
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
  // Counts the children that get a cell. The two loops below must use the same test, or rows and
  // indices would no longer match this count.
  int shown = 0;
  for (const auto& child : object->Children())
    if (child->ActiveSelf() && child->GetComponent<RectTransform>()) ++shown;
  // Limits in canvas units: the parent's room, and the pixel floor at the canvas' scale.
  constexpr float none = std::numeric_limits<float>::max();
  float maxHeight = a.maxHeight > 0.f ? a.maxHeight : none;
  float maxWidth = a.maxWidth > 0.f ? a.maxWidth : none;
  float nearWidth = maxWidth;
  if (auto* parent = object->Parent() ? object->Parent()->GetComponent<RectTransform>() : nullptr) {
    const Vec2 room = parent->Rect().Size();
    if (a.reserveHeight > 0.f) maxHeight = std::min(maxHeight, room.y - a.reserveHeight);
    // Room from the parent's centre to the stack's outer edge. With anchor.x 1, a parent 1920 x
    // 1080 and position.x -20 this is 960 - 20 = 940; a middleClearance of 0.25 then leaves 940 -
    // 270 = 670.
    const float side = std::abs(a.anchor.x - 0.5f) * room.x - std::abs(a.position.x);
    if (a.middleClearance > 0.f) maxWidth = std::min(maxWidth, side - a.middleClearance * std::min(room.x, room.y));
    nearWidth = a.nearClearance > 0.f ? std::min(nearWidth, side - a.nearClearance * std::min(room.x, room.y)) : maxWidth;
  }
  // Width of one cell when `columns` of them fill `width`: 670 with padding 14, spacing 14 and two
  // columns gives (670 - 28 - 14) / 2 = 314.
  auto share = [&](float width, int columns) {
    return (width - 2.f * a.padding - static_cast<float>(columns - 1) * a.spacing.x) / static_cast<float>(columns);
  };
  float pixelFloor = 0.f;
  if (a.minCellPixels > 0.f)
    if (Canvas* canvas = own->RootCanvas()) pixelFloor = a.minCellPixels / canvas->ScaleFactor();
  // The fewest columns whose rows fit the height, with cells no shorter than the floors or
  // than their captions need at the cells' width.
  int columns = std::max(1, a.columns);
  Vec2 cell = a.cellSize;
  for (;; ++columns) {
    cell.x = a.cellSize.x;
    if (maxWidth < none) {
      cell.x = std::min(cell.x, share(maxWidth, columns));
      // Cells that come out too narrow may use the wider nearWidth, but never exceed the arranged
      // width. Without a nearClearance nearWidth equals maxWidth, and this changes nothing.
      if (cell.x < a.minCellWidth) cell.x = std::min(a.cellSize.x, std::max(cell.x, share(nearWidth, columns)));
      cell.x = std::max(cell.x, 1.f);
    }
    float lowest = std::max(std::min(a.cellSize.y, std::max(a.minCellHeight, 1.f)), pixelFloor);
    // One entry per child and number of columns tried (four at most), so each frame's tries hit.
    std::size_t index = 0;
    // Column counts 1 to 3 use slots 0 to 2 and larger ones share slot 3, so the third shown child
    // tried at two columns has entry 4 * 2 + 1 = 9.
    const auto tried = static_cast<std::size_t>(std::min(columns - 1, 3));
    for (const auto& child : object->Children())
      if (child->ActiveSelf() && child->GetComponent<RectTransform>())
        lowest = std::max(lowest, CaptionNeed(4 * index++ + tried, *child, cell.x));
    const float tallest = std::max(a.cellSize.y, lowest);
    const int rows = (shown + columns - 1) / columns;
    // More columns cannot help a single row, so it takes its full height whatever the limit. One
    // column per child is the last try, which also ends the loop.
    if (maxHeight == none || rows <= 1 || columns >= std::max(1, shown)) {
      cell.y = tallest;
      break;
    }
    // Six children, maxHeight 400, padding and spacing 14: one column leaves (400 - 28 - 70) / 6,
    // about 50 each. If `lowest` is 60, two columns are tried; their three rows have about 114
    // each, so a cellSize.y of 70 is kept.
    const float room = (maxHeight - 2.f * a.padding - static_cast<float>(rows - 1) * a.spacing.y) /
                       static_cast<float>(rows);
    if (room >= lowest) {
      cell.y = std::min(tallest, room);
      break;
    }
  }
  const int rows = (shown + columns - 1) / columns;
  // Two children in three columns get a frame two cells wide. With none shown, one cell's width
  // and the padding remain.
  const int usedColumns = std::min(columns, std::max(1, shown));
  const float width = static_cast<float>(usedColumns) * cell.x + static_cast<float>(usedColumns - 1) * a.spacing.x;
  const float height = rows > 0 ? static_cast<float>(rows) * cell.y + static_cast<float>(rows - 1) * a.spacing.y : 0.f;
  // With both anchors on one point, sizeDelta is the size itself and not an addition to the
  // parent's.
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
    // x runs from the frame's centre and y down from its top. Two columns of 314 with spacing 14
    // make a width of 642, so the centres lie at -164 and 164; a second row of 70 high cells
    // starts at -14 - 84 = -98.
    rt->anchoredPosition = {-0.5f * width + 0.5f * cell.x + static_cast<float>(column) * (cell.x + a.spacing.x),
                            -a.padding - static_cast<float>(row) * (cell.y + a.spacing.y)};
  }
}

}  // namespace sky
