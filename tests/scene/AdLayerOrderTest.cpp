/*
 * Checks three pieces that keep ads and messages from getting in each other's way: the ad canvas's
 * place in the drawing order, the plate behind a text, and the banner that gives way to other
 * widgets. Each test builds a small scene by hand, changes one input, runs a frame and reads back
 * what the component wrote. The frame matters, because the components do their work as the scene
 * runs and not when a field is set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/TextPlate.h"
#include "platform/Object.h"
#include "platform/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/AdBannerDock.h"
#include "scene/AdLayerOrder.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

class AdLayerOrderTest : public test::SceneFixture {};

TEST_F(AdLayerOrderTest, TheBannerGoesBelowADialogButAFullScreenAdStaysOnTop) {
  auto* ads = scene->CreateObject("Ads")->AddComponent<Canvas>();
  Object* dialog = scene->CreateObject("Dialog");
  Object* interstitial = scene->CreateObject("Interstitial", ads->GetObject());
  auto* order = scene->CreateObject("Order")->AddComponent<AdLayerOrder>();
  order->ads = ads;
  order->dialogs = {dialog};
  order->fullScreenAds = {interstitial};
  // A dialog alone sends the ad canvas down to -10; an active full-screen ad brings it back to 50
  // even with the dialog open, as that ad lives on the same canvas.
  const struct {
    bool dialog, fullScreen;
    int sortingOrder;
  } cases[] = {{false, false, 50}, {true, false, -10}, {true, true, 50}, {false, true, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "dialog " << c.dialog << ", full-screen ad " << c.fullScreen);
    dialog->SetActive(c.dialog);
    interstitial->SetActive(c.fullScreen);
    Frames(1);
    EXPECT_EQ(ads->sortingOrder, c.sortingOrder);
  }
}

// One pixel per canvas unit on a 1280 x 720 screen.
class PlateAndDockTest : public test::SceneFixture {
 protected:
  PlateAndDockTest() {
    Screen::SetSize(1280, 720);
    canvas = scene->CreateObject("Canvas");
    canvas->AddComponent<Canvas>()->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
  }
  ~PlateAndDockTest() override { Screen::Reset(); }
  RectTransform* Rect(const char* name, Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivot) {
    auto* rt = scene->CreateObject(name, canvas)->AddComponent<RectTransform>();
    // With both anchors at one point the rect does not stretch with its parent, so sizeDelta is
    // its whole size.
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
  }
  // Gives the rect as low corner in x and y and high corner in z and w, taken from two opposite
  // corners.
  static Vec4 Box(RectTransform* rt) {
    Vec3 c[4];
    rt->GetWorldCorners(c);
    return {c[0].x, c[0].y, c[2].x, c[2].y};
  }
  Object* canvas = nullptr;
};

TEST_F(PlateAndDockTest, APlateCoversAShownTextsLinesAndGoesWithIt) {
  RectTransform* plateRect = Rect("Plate", {0.5f, 1.f}, {0.f, 0.f}, {10.f, 10.f}, {0.5f, 0.5f});
  auto* image = plateRect->GetObject()->AddComponent<Image>();
  RectTransform* textRect = Rect("Message", {0.5f, 1.f}, {0.f, -60.f}, {900.f, 64.f}, {0.5f, 1.f});
  auto* text = textRect->GetObject()->AddComponent<Text>();
  text->fontSize = 26;
  text->alignment = TextAnchor::UpperCenter;
  auto* plate = plateRect->GetObject()->AddComponent<TextPlate>();
  plate->text = text;
  plate->padding = 10.f;
  Frames(1);
  EXPECT_FALSE(image->Enabled()) << "no text, no plate";
  text->text = "Picture saved";
  Frames(1);
  ASSERT_TRUE(image->Enabled());
  const Vec4 p = Box(plateRect);
  const Vec4 t = Box(textRect);
  const float w = text->PreferredWidth(), h = text->PreferredHeight();
  EXPECT_NEAR(p.z - p.x, w + 20.f, 0.5f);
  EXPECT_NEAR(p.w - p.y, h + 20.f, 0.5f);
  EXPECT_NEAR((p.x + p.z) / 2, (t.x + t.z) / 2, 0.5f) << "centred on the lines";
  // The text rect hangs 60 below the top of a 720-high screen, so its top is at 660 and the
  // plate's should be at 670.
  EXPECT_NEAR(p.w, t.w + 10.f, 0.5f) << "the lines start at the rect's top";
  textRect->GetObject()->SetActive(false);
  Frames(1);
  EXPECT_FALSE(image->Enabled());
}

TEST_F(PlateAndDockTest, TheBannerStepsAsideWhileItWouldCoverAWidgetItKeepsClearOf) {
  RectTransform* banner = Rect("Banner", {0.5f, 0.f}, {0.f, 0.f}, {400.f, 80.f}, {0.5f, 0.f});
  RectTransform* list = Rect("List", {0.5f, 1.f}, {0.f, -20.f}, {600.f, 600.f}, {0.5f, 1.f});  // down to y 100
  auto* dock = scene->CreateObject("Dock", canvas)->AddComponent<AdBannerDock>();
  dock->holder = banner;
  dock->keepClearOf = {list};
  // The banner is 80 high: at anchor 0 it spans y 0 to 80 and stays under the list, at 0.1 it
  // spans 72 to 152 and overlaps it. The last row checks that it comes back.
  const struct {
    float anchorY;
    bool shown;
  } cases[] = {{0.f, true}, {0.1f, false}, {0.f, true}};  // 72 px up it reaches into the list
  for (const auto& c : cases) {
    SCOPED_TRACE(c.anchorY);
    dock->landscapeAnchor = {0.5f, c.anchorY};
    Frames(1);
    // The dock hides the banner by scaling it to 0, so the scale is read here and not whether the
    // object is active.
    EXPECT_EQ(banner->GetObject()->LocalScale().x, c.shown ? 1.f : 0.f);
  }
  list->GetObject()->SetActive(false);
  // The same anchor that hid the banner above, so only the list's being hidden can explain the
  // other result.
  dock->landscapeAnchor = {0.5f, 0.1f};
  Frames(1);
  EXPECT_EQ(banner->GetObject()->LocalScale().x, 1.f) << "a hidden widget needs no room";
}

}  // namespace
}  // namespace sky
