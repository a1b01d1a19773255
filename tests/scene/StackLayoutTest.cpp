#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/ui/RectTransform.h"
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

}  // namespace
}  // namespace sky
