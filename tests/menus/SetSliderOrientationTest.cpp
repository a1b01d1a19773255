/*
 * Turns a slider through its four directions and checks that size, handle and value come along.
 * The fixture builds a 300 by 40 slider with a handle child and the turner on the same object,
 * then runs one frame. The first test calls the four operations in sequence, so its expected
 * numbers depend on the direction left by the call before.
 */
#include <gtest/gtest.h>

#include "menus/SetSliderOrientation.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

using Dir = Slider::Direction;

class SliderTurn : public test::SceneFixture {
 protected:
  SliderTurn() {
    Object* o = scene->CreateObject("Slider");
    rect = o->AddComponent<RectTransform>();
    rect->sizeDelta = {300.f, 40.f};
    rect->anchoredPosition = {50.f, 20.f};
    Object* handle = scene->CreateObject("Handle", o);
    handleRect = handle->AddComponent<RectTransform>();
    handleRect->sizeDelta = {40.f, 0.f};
    slider = o->AddComponent<Slider>();
    slider->handleRect = handleRect;
    // An off-centre value gives a direction and its reverse different anchors, 0.25 and 0.75.
    slider->SetValue(0.25f);
    turner = o->AddComponent<SetSliderOrientation>();
    Frames(1);
  }
  RectTransform* rect = nullptr;
  RectTransform* handleRect = nullptr;
  Slider* slider = nullptr;
  SetSliderOrientation* turner = nullptr;
};

TEST_F(SliderTurn, EachOperationTurnsTheSliderAndItsPartsInPlace) {
  EXPECT_EQ(turner->sld.Get(), slider);  // found on its own object
  turner->SetSliderToBottomUp();
  EXPECT_EQ(slider->GetDirection(), Dir::BottomToTop);
  // Going from horizontal to vertical swaps width and height, here and on the handle, whose 40 by
  // 0 becomes 0 by 40.
  EXPECT_EQ(rect->sizeDelta, Vec2(40.f, 300.f));
  EXPECT_EQ(rect->anchoredPosition, Vec2(50.f, 20.f));
  EXPECT_EQ(handleRect->sizeDelta, Vec2(0.f, 40.f));
  EXPECT_FLOAT_EQ(handleRect->anchorMin.y, 0.25f);
  EXPECT_TRUE(slider->GetObject()->ActiveSelf());
  turner->SetSliderToTopDown();
  EXPECT_EQ(slider->GetDirection(), Dir::TopToBottom);
  // Same axis, reversed: the handle sits at 1 - 0.25 = 0.75.
  EXPECT_FLOAT_EQ(handleRect->anchorMin.y, 0.75f);
  turner->SetSliderToRightLeft();
  EXPECT_EQ(rect->sizeDelta, Vec2(300.f, 40.f));
  EXPECT_FLOAT_EQ(handleRect->anchorMin.x, 0.75f);
  turner->SetSliderToLeftRight();
  EXPECT_EQ(slider->GetDirection(), Dir::LeftToRight);
  EXPECT_FLOAT_EQ(handleRect->anchorMin.x, 0.25f);
  EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
}

TEST_F(SliderTurn, AHiddenSliderStaysHiddenAndAMissingOneIsSkipped) {
  slider->GetObject()->SetActive(false);
  turner->SetSliderToBottomUp();
  EXPECT_EQ(slider->GetDirection(), Dir::BottomToTop);
  EXPECT_FALSE(slider->GetObject()->ActiveSelf());
  auto* lone = scene->CreateObject("No Slider")->AddComponent<SetSliderOrientation>();
  EXPECT_FALSE(lone->sld);
  // Returning without a crash is the whole check, as sld is empty here.
  lone->SetSliderToTopDown();  // nothing to turn
}

}  // namespace
}  // namespace sky
