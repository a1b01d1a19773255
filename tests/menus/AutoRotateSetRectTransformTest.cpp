/*
 * Checks how two orientation reactions, one for a RectTransform and one for a Text, write their
 * landscape or portrait settings onto the widget that shares their object. The fixture creates the
 * manager before the widget, so the manager has already settled on a layout when a reaction gets
 * its first frame. A test adds a reaction, fills its settings, runs a frame to apply landscape,
 * and may then turn the simulated device to force the swap. Device orientation and screen state
 * are static, so the fixture resets them to keep one test from steering the next.
 */
#include <gtest/gtest.h>

#include "menus/AutoRotateSetRectTransform.h"
#include "menus/AutoRotateSetTextFont.h"
#include "menus/GameOrientationManager.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

using Settings = AutoRotateSetRectTransform::RectTransformSettings;
using FontSettings = AutoRotateSetTextFont::FontSettings;

class Reactions : public test::SceneFixture {
 protected:
  Reactions() {
    Screen::Reset();
    manager = scene->CreateObject("Orientation")->AddComponent<GameOrientationManager>();
    widget = scene->CreateObject("Widget");
    rect = widget->AddComponent<RectTransform>();
    // Matches none of the sizes used in the settings below, so an expected size can only come from
    // a reaction's write.
    rect->sizeDelta = {200.f, 50.f};
  }
  ~Reactions() override {
    Input::State().SetDeviceOrientation(std::nullopt);
    Screen::Reset();
  }
  void TurnTo(DeviceOrientation d) {
    Input::State().SetDeviceOrientation(d);
    // One frame is enough: the manager reads the device and its reactions follow within that same
    // frame.
    Frames(1);
  }
  static Settings Corner(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
    Settings s;
    s.anchorMin = s.anchorMax = anchor;
    s.pivot = pivot;
    s.anchoredPosition = position;
    s.anchoredPosition3D = {position, 0.f};
    // The offsets are the corners of the rectangle around the pivot. Position {-20, 0}, size {400,
    // 80} and pivot {1, 0} give offsetMin {-420, 0} and offsetMax {-20, 80}. Because both anchors
    // are equal, the difference of the offsets is the sizeDelta.
    s.offsetMin = position - size * pivot;
    s.offsetMax = s.offsetMin + size;
    return s;
  }

  GameOrientationManager* manager = nullptr;
  Object* widget = nullptr;
  RectTransform* rect = nullptr;
};

TEST_F(Reactions, RectLayoutSwapsBetweenItsTwoSettings) {
  // Offsets are set before the pivot, so a record lands exactly where its pivot is the one in place.
  rect->pivot = {1.f, 0.f};
  auto* r = widget->AddComponent<AutoRotateSetRectTransform>();
  r->landscapeRectXform = Corner({1.f, 0.5f}, {-20.f, 0.f}, {400.f, 80.f}, {1.f, 0.f});
  r->portraitRectXform = Corner({0.5f, 0.f}, {0.f, 30.f}, {900.f, 120.f}, {1.f, 0.f});
  Frames(1);  // its first frame applies the manager's current layout, landscape
  EXPECT_EQ(rect->anchorMin, Vec2(1.f, 0.5f));
  EXPECT_EQ(rect->sizeDelta, Vec2(400.f, 80.f));
  TurnTo(DeviceOrientation::Portrait);
  EXPECT_EQ(rect->anchorMin, Vec2(0.5f, 0.f));
  EXPECT_EQ(rect->anchorMax, Vec2(0.5f, 0.f));
  EXPECT_EQ(rect->pivot, Vec2(1.f, 0.f));
  EXPECT_EQ(rect->anchoredPosition, Vec2(0.f, 30.f));
  EXPECT_EQ(rect->sizeDelta, Vec2(900.f, 120.f));
  TurnTo(DeviceOrientation::LandscapeRight);
  EXPECT_EQ(rect->anchoredPosition, Vec2(-20.f, 0.f));
  EXPECT_EQ(rect->sizeDelta, Vec2(400.f, 80.f));
}

TEST_F(Reactions, WithoutAnchorsTheRestStillMoves) {
  auto* r = widget->AddComponent<AutoRotateSetRectTransform>();
  r->setAnchor = false;
  rect->anchorMin = rect->anchorMax = {0.25f, 0.75f};
  r->portraitRectXform = Corner({0.5f, 0.f}, {10.f, 30.f}, {300.f, 120.f}, {0.f, 1.f});
  // Both layouts share one record, so the result does not depend on which one the manager picks.
  r->landscapeRectXform = r->portraitRectXform;
  Frames(1);
  EXPECT_EQ(rect->anchorMin, Vec2(0.25f, 0.75f));
  EXPECT_EQ(rect->anchorMax, Vec2(0.25f, 0.75f));
  EXPECT_EQ(rect->pivot, Vec2(0.f, 1.f));
  EXPECT_EQ(rect->sizeDelta, Vec2(300.f, 120.f));
  // Only a move away from zero is asked for. Offsets are written before the pivot, so the position
  // need not equal the record's {10, 30} when another pivot was in place.
  EXPECT_NE(rect->anchoredPosition, Vec2(0.f));
}

TEST_F(Reactions, AReactionOnAnObjectWithoutTheWidgetDoesNothing) {
  Object* bare = scene->CreateObject("Bare");
  auto* r = bare->AddComponent<AutoRotateSetRectTransform>();
  auto* f = bare->AddComponent<AutoRotateSetTextFont>();
  Frames(1);
  TurnTo(DeviceOrientation::Portrait);
  EXPECT_FALSE(r->rectXform);
  EXPECT_FALSE(f->textObject);
}

TEST_F(Reactions, TextFontSwapsSizeStyleAndColourUnlessTurnedOff) {
  auto* text = widget->AddComponent<Text>();
  text->color = {1.f, 1.f, 1.f, 1.f};
  auto* f = widget->AddComponent<AutoRotateSetTextFont>();
  f->landscapeFontSettings = FontSettings{30, FontStyle::Normal, {1.f, 0.f, 0.f, 1.f}};
  f->portraitFontSettings = FontSettings{48, FontStyle::Bold, {0.f, 1.f, 0.f, 1.f}};
  f->setColor = false;
  Frames(1);
  EXPECT_EQ(text->fontSize, 30);
  EXPECT_EQ(text->color, Vec4(1.f));
  TurnTo(DeviceOrientation::Portrait);
  EXPECT_EQ(text->fontSize, 48);
  EXPECT_EQ(text->fontStyle, FontStyle::Bold);
  EXPECT_EQ(text->color, Vec4(1.f));
  // The flags are read at each change, so the next turn takes colour and style from landscape but
  // leaves the size at 48 instead of 30.
  f->setColor = true;
  f->setSize = false;
  TurnTo(DeviceOrientation::LandscapeLeft);
  EXPECT_EQ(text->fontSize, 48);
  EXPECT_EQ(text->fontStyle, FontStyle::Normal);
  EXPECT_EQ(text->color, Vec4(1.f, 0.f, 0.f, 1.f));
}

}  // namespace
}  // namespace sky
