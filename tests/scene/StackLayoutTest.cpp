#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/StackLayout.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

class Stack : public test::SceneFixture {
 protected:
  Stack() {
    panel = scene->CreateObject("Panel");
    rect = panel->AddComponent<RectTransform>();
    for (int i = 0; i < 5; ++i) Add();
    stack = panel->AddComponent<StackLayout>();
    stack->arrangement.cellSize = {200.f, 50.f};
    stack->arrangement.spacing = {10.f, 10.f};
    stack->arrangement.padding = 5.f;
  }
  RectTransform* Add() {
    auto* rt = scene->CreateObject("Item " + std::to_string(items.size()), panel)->AddComponent<RectTransform>();
    items.push_back(rt);
    return rt;
  }
  Object* panel = nullptr;
  RectTransform* rect = nullptr;
  StackLayout* stack = nullptr;
  std::vector<RectTransform*> items;
};

TEST_F(Stack, ShownChildrenFillRowsAndTheRectFitsThem) {
  stack->arrangement.columns = 2;
  items[1]->GetObject()->SetActive(false);  // hidden: no cell
  Frames(1);
  EXPECT_EQ(rect->sizeDelta, Vec2(2 * 200.f + 10.f + 10.f, 2 * 50.f + 10.f + 10.f));
  const std::pair<int, Vec2> cells[] = {
      {0, {-105.f, -5.f}}, {2, {105.f, -5.f}}, {3, {-105.f, -65.f}}, {4, {105.f, -65.f}}};
  for (const auto& [item, at] : cells) {
    SCOPED_TRACE(item);
    EXPECT_EQ(items[static_cast<std::size_t>(item)]->anchoredPosition, at);
    EXPECT_EQ(items[static_cast<std::size_t>(item)]->sizeDelta, Vec2(200.f, 50.f));
  }
  // One added later, and one shown again, take the next cells at the next frame.
  RectTransform* late = Add();
  items[1]->GetObject()->SetActive(true);
  Frames(1);
  EXPECT_EQ(items[1]->anchoredPosition, Vec2(105.f, -5.f));
  EXPECT_EQ(late->anchoredPosition, Vec2(105.f, -125.f));
  EXPECT_FLOAT_EQ(rect->sizeDelta.y, 3 * 50.f + 2 * 10.f + 10.f);
}

TEST_F(Stack, TooTallAColumnShrinksItsCellsThenWraps) {
  struct Case {
    float maxHeight, minCell;
    float cellHeight;
    int columns;
  } cases[] = {
      {0.f, 40.f, 50.f, 1},    // no limit: one tall column
      {400.f, 40.f, 50.f, 1},  // it fits as it is
      {250.f, 40.f, 40.f, 1},  // (250 - 10 - 40) / 5 = 40: shrunk, still one column
      {250.f, 45.f, 50.f, 2},  // too short a cell: two columns at full height
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxHeight);
    StackLayout::Arrangement a = stack->arrangement;
    a.maxHeight = c.maxHeight;
    a.minCellHeight = c.minCell;
    stack->Use(a);
    EXPECT_FLOAT_EQ(items[0]->sizeDelta.y, c.cellHeight);
    EXPECT_FLOAT_EQ(rect->sizeDelta.x,
                    static_cast<float>(c.columns) * 200.f + static_cast<float>(c.columns - 1) * 10.f + 10.f);
    if (c.maxHeight > 0.f) {
      EXPECT_LE(rect->sizeDelta.y, c.maxHeight);
    }
  }
}


// A column of captioned buttons in a 1000 x 600 room on a canvas of a chosen scale.
class CaptionedStack : public test::SceneFixture {
 protected:
  CaptionedStack() {
    Object* c = scene->CreateObject("Canvas");
    canvas = c->AddComponent<Canvas>();
    canvas->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
    Object* r = scene->CreateObject("Room", c);
    auto* room = r->AddComponent<RectTransform>();
    room->anchorMin = room->anchorMax = room->pivot = Vec2(0.f);
    room->sizeDelta = {1000.f, 600.f};
    panel = scene->CreateObject("Panel", r);
    rect = panel->AddComponent<RectTransform>();
    for (int i = 0; i < 5; ++i) {
      Object* item = scene->CreateObject("Item " + std::to_string(i), panel);
      items.push_back(item->AddComponent<RectTransform>());
      auto* caption = scene->CreateObject("Caption", item)->AddComponent<RectTransform>();
      caption->anchorMin = Vec2(0.f);
      caption->anchorMax = Vec2(1.f);
      caption->sizeDelta = {-16.f, -8.f};  // insets of 8 and 4
      texts.push_back(caption->GetObject()->AddComponent<Text>());
      texts.back()->fontSize = 20;
      texts.back()->text = "Go";
    }
    stack = panel->AddComponent<StackLayout>();
    base.cellSize = {200.f, 50.f};
    base.spacing = {10.f, 10.f};
    base.padding = 5.f;
    base.anchor = base.pivot = {1.f, 0.5f};
    base.position = {-20.f, 0.f};
  }
  int Columns() const { return static_cast<int>(std::lround((rect->sizeDelta.x - 10.f + 10.f) / (items[0]->sizeDelta.x + 10.f))); }
  Canvas* canvas = nullptr;
  Object* panel = nullptr;
  RectTransform* rect = nullptr;
  StackLayout* stack = nullptr;
  StackLayout::Arrangement base;
  std::vector<RectTransform*> items;
  std::vector<Text*> texts;
};

TEST_F(CaptionedStack, CellsKeepTheirPixelsTheirCaptionsAndTheirRoom) {
  struct Case {
    const char* label;
    float scale;           // pixels per canvas unit
    float minCellPixels;
    float maxHeight, reserveHeight, middleClearance, maxWidth;
    const char* caption;   // of the first item
    float cellWidth, cellHeight;
    int columns;
  } cases[] = {
      // 40 px at half a pixel a unit is 80 units: two rows of 80 in 250, so three columns.
      {"the pixel floor on a small screen", 0.5f, 40.f, 250.f, 0.f, 0.f, 0.f, "Go", 200.f, 80.f, 3},
      // The same 40 px are 20 units at two pixels a unit: the 40-unit floor holds.
      {"the unit floor on a large screen", 2.f, 40.f, 250.f, 0.f, 0.f, 0.f, "Go", 200.f, 40.f, 1},
      // 600 - 350 leaves the 250 of the first case, at one pixel a unit: 45-unit cells wrap.
      {"the room the parent leaves", 1.f, 45.f, 0.f, 350.f, 0.f, 0.f, "Go", 200.f, 50.f, 2},
      // 500 - 20 - 0.2 * 600 = 360 wide: two columns of 170 stay off the middle.
      {"clear of the middle", 1.f, 45.f, 250.f, 0.f, 0.2f, 0.f, "Go", 170.f, 50.f, 2},
      // Narrowed to 190 units, a caption wider than that wraps to lines the cell grows for.
      {"a caption wrapped in a narrowed cell", 1.f, 45.f, 400.f, 0.f, 0.f, 200.f, "Previous Body Of All", 190.f, -1.f, 1},
  };
  // Cells narrower than 160 units at a clearance of 0.3 (480 - 180 = 300 wide: 140 each) come
  // as near as 0.1 allows (420 wide: 200 each), and no nearer.
  struct Near {
    const char* label;
    float minCellWidth, nearClearance, cellWidth;
  } nears[] = {
      {"wide enough at the clearance", 120.f, 0.1f, 140.f},
      {"too narrow: nearer the middle", 160.f, 0.1f, 200.f},
      {"too narrow, with nowhere nearer to go", 160.f, 0.f, 140.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    canvas->scaleFactor = c.scale;
    texts[0]->text = c.caption;
    StackLayout::Arrangement a = base;
    a.minCellHeight = c.minCellPixels > 0.f && c.scale == 1.f ? c.minCellPixels : 40.f;
    a.minCellPixels = c.scale == 1.f ? 0.f : c.minCellPixels;
    a.maxHeight = c.maxHeight;
    a.reserveHeight = c.reserveHeight;
    a.middleClearance = c.middleClearance;
    a.maxWidth = c.maxWidth;
    stack->Use(a);
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(items[0]->sizeDelta.x, c.cellWidth);
    EXPECT_EQ(Columns(), c.columns);
    if (c.cellHeight > 0.f) {
      EXPECT_FLOAT_EQ(items[0]->sizeDelta.y, c.cellHeight);
    } else {
      // Every line of the wrapped caption fits its cell, and that took more than one line.
      EXPECT_GT(texts[0]->LineCount(), 1);
      EXPECT_GE(texts[0]->GetObject()->GetComponent<RectTransform>()->Rect().height + 1e-3f, texts[0]->PreferredHeight());
      EXPECT_GT(items[0]->sizeDelta.y, 50.f);
    }
  }
  canvas->scaleFactor = 1.f;
  texts[0]->text = "Go";
  for (const Near& n : nears) {
    SCOPED_TRACE(n.label);
    StackLayout::Arrangement a = base;
    a.minCellHeight = 45.f;
    a.maxHeight = 250.f;
    a.middleClearance = 0.3f;
    a.minCellWidth = n.minCellWidth;
    a.nearClearance = n.nearClearance;
    stack->Use(a);
    EXPECT_FLOAT_EQ(items[0]->sizeDelta.x, n.cellWidth);
    EXPECT_EQ(Columns(), 2);
  }
}

}  // namespace
}  // namespace sky
