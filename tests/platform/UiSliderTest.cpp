/*
 * Checks a slider's value rules, its fill and handle placement and its pointer handling. The
 * fixture builds a canvas with one 200 x 20 slider and records each change event, and the tests
 * drive the slider through setters or pointer calls and read back the value, the rects and the
 * events. The test framework makes a new fixture object for each test, so only the cases within
 * one test share a slider.
 */
#include <string>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

class UiSlider : public test::SceneFixture {
 protected:
  UiSlider() {
    Object* c = scene->CreateObject("Canvas");
    // Keeps the canvas scale from following the screen size, so pointer positions in the tests can
    // be worked out straight from the rect numbers below.
    c->AddComponent<Canvas>()->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
    Object* s = scene->CreateObject("Slider", c);
    rt = s->AddComponent<RectTransform>();
    // With the anchors and pivot at the parent's lower left corner, anchoredPosition is the
    // slider's own lower left corner and sizeDelta is its full size.
    rt->anchorMin = rt->anchorMax = rt->pivot = Vec2(0.f);
    rt->anchoredPosition = {100, 100};
    rt->sizeDelta = {200, 20};
    Object* fillArea = scene->CreateObject("Fill Area", s);
    auto* fa = Stretch(fillArea->AddComponent<RectTransform>());
    fill = Stretch(scene->CreateObject("Fill", fillArea)->AddComponent<RectTransform>());
    Object* handleArea = scene->CreateObject("Handle Area", s);
    Stretch(handleArea->AddComponent<RectTransform>());
    handle = scene->CreateObject("Handle", handleArea)->AddComponent<RectTransform>();
    // Only the width is given. The slider stretches the handle's anchors across the track, so a
    // height delta of 0 means the full track height.
    handle->sizeDelta = {10, 0};
    (void)fa;
    slider = s->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    // Brings the fill and handle in line with the starting value now that both rects are assigned.
    slider->UpdateVisuals();
    // Subscribed last, so nothing that happens during set-up lands in events.
    slider->onValueChanged.Add([this](float v) { events.push_back(v); });
  }
  // Makes a rect cover its whole parent: the anchors sit in opposite corners and the size adds
  // nothing to them. Returns its argument so the call can wrap AddComponent.
  static RectTransform* Stretch(RectTransform* r) {
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    r->sizeDelta = {0, 0};
    return r;
  }
  RectTransform* rt = nullptr;
  RectTransform* fill = nullptr;
  RectTransform* handle = nullptr;
  Slider* slider = nullptr;
  std::vector<float> events;
};

TEST_F(UiSlider, SettersClampTruncateAndNotifyOnlyOnChange) {
  enum Op { Max, Min, Value, Silent, Whole };
  struct Step {
    Op op;
    float arg;
    float value;               // value after the step
    std::vector<float> fired;  // events of this step
  };
  struct Case {
    std::string label;
    std::vector<Step> steps;
  };
  // Each case is a script run on one slider. In the whole-number case 7.2 after -2 gives 7 and
  // notifies, but 7.8 also truncates to 7 and stays silent, so the change test compares the final
  // value, not the argument. With maximum 10 and minimum 40, setting 3 ends at 40.
  const std::vector<Case> cases = {
      {"max, then min clamps the value up, then the same value is silent",
       {{Max, 80, 0, {}}, {Min, 2, 2, {2}}, {Value, 2, 2, {}}, {Value, 30, 30, {30}}}},
      {"values beyond the range clamp; repeating a clamped value is silent",
       {{Max, 100, 0, {}}, {Value, 500, 100, {100}}, {Value, 250, 100, {}}, {Value, -7, 0, {0}}}},
      {"a new maximum below the value clamps it and notifies",
       {{Max, 100, 0, {}}, {Value, 50, 50, {50}}, {Max, 30, 30, {30}}, {Max, 30, 30, {}}}},
      {"a minimum above the maximum wins",
       {{Max, 10, 0, {}}, {Value, 5, 5, {5}}, {Min, 40, 40, {40}}, {Value, 3, 40, {}}}},
      {"whole numbers truncate toward zero",
       {{Min, -10, 0, {}},
        {Max, 10, 0, {}},
        {Whole, 1, 0, {}},
        {Value, 7.9f, 7, {7}},
        {Value, -2.5f, -2, {-2}},
        {Value, 7.2f, 7, {7}},
        {Value, 7.8f, 7, {}}}},
      {"switching whole numbers on truncates the held value",
       {{Max, 10, 0, {}}, {Value, 2.5f, 2.5f, {2.5f}}, {Whole, 1, 2, {2}}}},
      {"without notify the value changes silently", {{Max, 10, 0, {}}, {Silent, 4, 4, {}}, {Value, 4, 4, {}}}},
  };
  for (const Case& k : cases) {
    // Puts the slider back to 0 in the range 0..1 before the next script. Events raised by this
    // reset don't count, because each step clears the list before it acts.
    slider->SetWholeNumbers(false);
    slider->SetMinValue(0);
    slider->SetMaxValue(1);
    slider->SetValueWithoutNotify(0);
    for (std::size_t i = 0; i < k.steps.size(); ++i) {
      const Step& s = k.steps[i];
      events.clear();
      switch (s.op) {
        case Max: slider->SetMaxValue(s.arg); break;
        case Min: slider->SetMinValue(s.arg); break;
        case Value: slider->SetValue(s.arg); break;
        case Silent: slider->SetValueWithoutNotify(s.arg); break;
        // The float argument serves as a flag here: 0 turns whole numbers off, anything else turns
        // them on.
        case Whole: slider->SetWholeNumbers(s.arg != 0); break;
      }
      EXPECT_FLOAT_EQ(slider->Value(), s.value) << k.label << ", step " << i;
      EXPECT_EQ(events, s.fired) << k.label << ", step " << i;
    }
  }
}

TEST_F(UiSlider, FillAndHandleFollowTheValueInEveryDirection) {
  struct Case {
    Slider::Direction direction;
    Vec2 fillMin, fillMax, handleMin, handleMax;
  };
  const std::vector<Case> cases = {
      {Slider::Direction::LeftToRight, {0, 0}, {0.25f, 1}, {0.25f, 0}, {0.25f, 1}},
      {Slider::Direction::RightToLeft, {0.75f, 0}, {1, 1}, {0.75f, 0}, {0.75f, 1}},
      {Slider::Direction::BottomToTop, {0, 0}, {1, 0.25f}, {0, 0.25f}, {1, 0.25f}},
      {Slider::Direction::TopToBottom, {0, 0.75f}, {1, 1}, {0, 0.75f}, {1, 0.75f}},
  };
  // A value of 2 in 0..8 is a fraction of 0.25. Forward directions fill from 0 to 0.25, reversed
  // ones from 1 - 0.25 = 0.75 to 1. These fractions are exact in a float, so EXPECT_EQ can compare
  // them.
  slider->SetMaxValue(8);
  slider->SetValue(2);
  for (const Case& k : cases) {
    // Passing false changes the direction but leaves the rects' sizes as they are. The layout test
    // passes true.
    slider->SetDirection(k.direction, false);
    EXPECT_EQ(fill->anchorMin, k.fillMin) << static_cast<int>(k.direction);
    EXPECT_EQ(fill->anchorMax, k.fillMax) << static_cast<int>(k.direction);
    EXPECT_EQ(handle->anchorMin, k.handleMin) << static_cast<int>(k.direction);
    EXPECT_EQ(handle->anchorMax, k.handleMax) << static_cast<int>(k.direction);
  }
}

TEST_F(UiSlider, AFilledFillImageShowsTheValueAsItsFillAmount) {
  // The image is added after fillRect was assigned, so the slider has to pick it up later. In the
  // default range 0..1 the value 0.4 is also the fill fraction.
  auto* image = fill->GetObject()->AddComponent<Image>();
  image->type = Image::Type::Filled;
  slider->SetValue(0.4f);
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.4f);
}

TEST_F(UiSlider, TurningWithLayoutsSwapsAxesAndMirrorsReversals) {
  // Going from horizontal to vertical swaps the axes: 200 x 20 becomes 20 x 200, and the handle's
  // 10 x 0 becomes 0 x 10.
  slider->SetDirection(Slider::Direction::BottomToTop, true);
  EXPECT_EQ(rt->sizeDelta, Vec2(20, 200));
  EXPECT_EQ(handle->sizeDelta, Vec2(0, 10));
  // Both directions are vertical, so the sizes stay and only the reversal is mirrored, which moves
  // the pivot's y from 0 to 1.
  slider->SetDirection(Slider::Direction::TopToBottom, true);
  EXPECT_EQ(rt->sizeDelta, Vec2(20, 200));
  EXPECT_EQ(rt->pivot, Vec2(0, 1));  // mirrored vertically in place
  EXPECT_EQ(rt->anchoredPosition, Vec2(100, 100));
  EXPECT_EQ(slider->GetDirection(), Slider::Direction::TopToBottom);
}

TEST_F(UiSlider, PressAndDragSetTheValueAlongTheTrack) {
  slider->SetMaxValue(100);
  struct Case {
    Slider::Direction direction;
    Vec2 press, drag;
    float afterPress, afterDrag;
  };
  // Horizontal track x 100..300 at y 100..120; the handle area is the whole slider.
  const std::vector<Case> cases = {
      {Slider::Direction::LeftToRight, {150, 110}, {250, 110}, 25, 75},
      {Slider::Direction::RightToLeft, {150, 110}, {400, 110}, 75, 0},
      {Slider::Direction::LeftToRight, {250, 110}, {50, 300}, 75, 0},
  };
  // A press at x 150 is (150 - 100) / 200 = 0.25 along the track: 25 from the left, 75 from the
  // right. Drags to x 400 or x 50 run past an end and clamp, and the y of 300 in the last case has
  // no effect. The value carries over from case to case.
  for (const Case& k : cases) {
    slider->SetDirection(k.direction, false);
    slider->OnPointerDown(k.press);
    EXPECT_NEAR(slider->Value(), k.afterPress, 1e-3f);
    slider->OnDrag(k.drag);
    EXPECT_NEAR(slider->Value(), k.afterDrag, 1e-3f);
    slider->OnPointerUp(k.drag, false);
    // Were the drag still active, x 200 would give 50, which differs from every expected value in
    // the table.
    slider->OnDrag({200, 110});  // released: no more dragging
    EXPECT_NEAR(slider->Value(), k.afterDrag, 1e-3f);
  }
}

TEST_F(UiSlider, GrabbingTheHandleDoesNotJump) {
  slider->SetMaxValue(100);
  slider->SetValue(50);  // handle centre at x 200
  // The 10 wide handle covers x 195..205, so this press lands on it, 3 pixels off centre. The
  // slider keeps that offset: dragging 20 pixels adds 20 / 200 of the range and gives 60, where a
  // jump to the pointer would give 61.5.
  slider->OnPointerDown({203, 110});
  EXPECT_NEAR(slider->Value(), 50.f, 1e-3f);
  slider->OnDrag({223, 110});
  EXPECT_NEAR(slider->Value(), 60.f, 1e-3f);
}

TEST_F(UiSlider, NotInteractableIgnoresThePointer) {
  slider->SetMaxValue(100);
  slider->interactable = false;
  // The same press and drag give 25 and 75 on an interactable slider, so a value of 0 shows that
  // both were ignored.
  slider->OnPointerDown({150, 110});
  slider->OnDrag({250, 110});
  EXPECT_EQ(slider->Value(), 0.f);
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace sky
