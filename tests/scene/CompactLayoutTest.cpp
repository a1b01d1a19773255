/*
 * Checks that a layout turns compact in short landscape windows and lets go when the window grows
 * or is turned upright. The first fixture records the on and off events of a CompactLayout as
 * letters in a string; the second loads widgets from scene JSON and reads the places and font
 * sizes they take. Each step sets the window size and the device orientation, runs a few frames
 * and compares. The steps build on one another, because what matters is the change from one state
 * to the next, so their order is part of the test.
 */
#include <gtest/gtest.h>

#include <string>

#include "menus/GameOrientationManager.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/ui/Canvas.h"
#include "scene/CompactLayout.h"
#include "scene/StackLayout.h"
#include "scene/SceneGenerators.h"
#include "platform/ui/Text.h"
#include "platform/ui/RectTransform.h"
#include "platform/SceneLoader.h"
#include <nlohmann/json.hpp>
#include "support/SceneFixture.h"

namespace sky {
namespace {

using DO = DeviceOrientation;

// A manager that follows the device, a canvas made for 1920 x 1080 with the small-window floor,
// and a compact layout that writes 'C' when it takes over and 'O' when it lets go.
class CompactLayoutTest : public test::SceneFixture {
 protected:
  CompactLayoutTest() {
    Screen::Reset();
    Screen::SetOrientation(ScreenOrientation::AutoRotation);
    Input::State().SetDeviceOrientation(DO::LandscapeLeft);
    scene->CreateObject("Orientation")->AddComponent<GameOrientationManager>();
    canvas = scene->CreateObject("Canvas")->AddComponent<Canvas>();
    canvas->minScaleFactor = 40.f / 65.f;
    canvas->keepFloorWhenShort = true;
    compact = scene->CreateObject("Compact")->AddComponent<CompactLayout>();
    compact->canvas = canvas;
    // Held every frame: only the first frame of a stretch is written.
    compact->CompactOn.Add([this] {
      if (seen.empty() || seen.back() != 'C') seen += 'C';
    });
    // Not filtered as the one above is, so letting go twice in a row would show up as a second O.
    compact->CompactOff.Add([this] { seen += 'O'; });
  }
  ~CompactLayoutTest() override {
    // The listeners write to seen, which belongs to this class and would be destroyed before the
    // base class's scene, so the scene is dropped first.
    scene.reset();
    Input::State().SetDeviceOrientation(std::nullopt);
    Screen::Reset();
  }

  Canvas* canvas = nullptr;
  CompactLayout* compact = nullptr;
  std::string seen;
};

TEST_F(CompactLayoutTest, ShortLandscapeWindowsAreCompactAndPortraitNeverIs) {
  const struct Step {
    const char* label;
    int width, height;
    DO device;
    // All letters since the start, not just this step's. A step that repeats the string before it,
    // such as the square window after the reference height, says that nothing was switched.
    const char* seenSoFar;
  } steps[] = {
      {"a small window from the start", 640, 480, DO::LandscapeLeft, "C"},
      {"the reference height", 1280, 720, DO::LandscapeLeft, "CO"},
      {"a square window, tall enough", 800, 800, DO::LandscapeLeft, "CO"},
      {"a wide, low window", 1280, 600, DO::LandscapeLeft, "COC"},
      {"turned upright: portrait lets go", 480, 854, DO::Portrait, "COCO"},
      {"a short portrait canvas stays portrait", 480, 600, DO::Portrait, "COCO"},
      {"back to a short landscape", 854, 480, DO::LandscapeRight, "COCOC"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.label);
    Screen::SetSize(s.width, s.height);
    Input::State().SetDeviceOrientation(s.device);
    Frames(3);
    EXPECT_EQ(seen, s.seenSoFar);
    EXPECT_EQ(compact->IsCompact(), seen.back() == 'C');
  }
}

// A short canvas keeps its floor's pixels only where the layout has a compact form for it.
TEST_F(CompactLayoutTest, TheFloorHoldsOnAShortCanvasOnlyWhenAskedTo) {
  Screen::SetSize(640, 480);
  EXPECT_NEAR(canvas->ScaleFactor(), 40.f / 65.f, 1e-4f);
  // The floor 40 / 65 is about 0.615, and 480 / 0.615 leaves 780 units of height where the design
  // has 1080. With the floor off, the scale drops to 480 / 1080, about 0.444, and all 1080 units
  // fit.
  EXPECT_NEAR(canvas->Size().y, 780.f, 0.1f);
  // No frame is run after this, so the scale has to follow the field at once.
  canvas->keepFloorWhenShort = false;
  EXPECT_NEAR(canvas->ScaleFactor(), 480.f / 1080.f, 1e-4f);
  EXPECT_NEAR(canvas->Size().y, 1080.f, 0.1f);
}

// What the scene file's widgets say of the compact layout: a text's place and size, a button
// caption's size, a column's arrangement; taken on a short window, put back when it grows, and
// on a turn upright left to what turns with the screen.
class CompactWidgets : public test::SceneFixture {
 protected:
  CompactWidgets() {
    Screen::Reset();
    Screen::SetOrientation(ScreenOrientation::AutoRotation);
    Input::State().SetDeviceOrientation(DO::LandscapeLeft);
    // The JSON names its widgets by generator, such as Text, Panel and Button, so these have to be
    // registered before a scene is loaded.
    SceneGenerators::RegisterAll(SceneSettings{});
  }
  ~CompactWidgets() override {
    scene.reset();
    Input::State().SetDeviceOrientation(std::nullopt);
    Screen::Reset();
  }
};

TEST_F(CompactWidgets, TakeTheirCompactPlacesOnAShortWindowAndGiveThemBack) {
  std::string error;
  // Stops the test when loading fails, since the lookups below use what they find without a check.
  ASSERT_TRUE(SceneLoader::Load(*scene, nlohmann::json::parse(R"({"objects": [
      {"name": "Orientation", "components": [{"type": "GameOrientationManager"}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"},
         {"type": "Canvas", "fields": {"minScaleFactor": 0.6153846153846154, "keepFloorWhenShort": true}}],
       "children": [
        {"generate": "Text", "name": "Title", "place": {"anchor": [0.5, 1], "position": [0, -56], "size": [1200, 140]},
         "portrait": {"anchor": [0.5, 1], "position": [0, -50], "size": [1000, 150]}, "fontSize": 110, "portraitFontSize": 90,
         "compact": {"anchor": [0.5, 1], "position": [0, -10], "size": [1000, 90]}, "compactFontSize": 72},
        {"generate": "Panel", "name": "Column", "place": {"anchor": [1, 1], "size": [10, 10]},
         "components": [{"type": "StackLayout", "fields": {"turnsWithScreen": true, "hasCompact": true,
           "landscape": {"anchor": [1, 1], "pivot": [1, 1], "cellSize": [300, 70]},
           "portrait": {"anchor": [0.5, 0], "pivot": [0.5, 0], "cellSize": [400, 96]},
           "compact": {"anchor": [1, 1], "pivot": [1, 1], "columns": 2, "cellSize": [214, 65]}}}],
         "children": [{"generate": "Button", "name": "B", "place": {"size": [1, 1]}, "fontSize": 28, "compactFontSize": 22}]}]},
      {"name": "Compact", "components": [{"type": "CompactLayout", "fields": {"canvas": "Canvas"}}]}]})"),
                                {}, error))
      << error;
  auto* rt = scene->Find("Canvas/Title")->GetComponent<RectTransform>();
  auto* title = scene->Find("Canvas/Title")->GetComponent<Text>();
  // The JSON names only the button B; its generator adds the caption as a child called B Text.
  auto* caption = scene->Find("Canvas/Column/B/B Text")->GetComponent<Text>();
  auto* column = scene->Find("Canvas/Column")->GetComponent<StackLayout>();
  // The last step goes straight from compact to upright, so a widget that put its landscape values
  // back on top of the portrait ones would be caught: the title must be at -50 with font 90, not
  // at -56 with 110. The caption has no portrait size of its own and goes back to 28.
  const struct Step {
    const char* label;
    int width, height;
    DO device;
    Vec2 titlePosition, titleSize;
    int titleFont, captionFont;
    Vec2 cell;
  } steps[] = {
      {"a small window", 640, 480, DO::LandscapeLeft, {0.f, -10.f}, {1000.f, 90.f}, 72, 22, {214.f, 65.f}},
      {"the reference height", 1280, 720, DO::LandscapeLeft, {0.f, -56.f}, {1200.f, 140.f}, 110, 28, {300.f, 70.f}},
      {"small again", 640, 480, DO::LandscapeLeft, {0.f, -10.f}, {1000.f, 90.f}, 72, 22, {214.f, 65.f}},
      {"upright", 480, 640, DO::Portrait, {0.f, -50.f}, {1000.f, 150.f}, 90, 28, {400.f, 96.f}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.label);
    Screen::SetSize(s.width, s.height);
    Input::State().SetDeviceOrientation(s.device);
    Frames(3);
    EXPECT_EQ(rt->anchoredPosition, s.titlePosition);
    EXPECT_EQ(rt->sizeDelta, s.titleSize);
    EXPECT_EQ(title->fontSize, s.titleFont);
    EXPECT_EQ(caption->fontSize, s.captionFont);
    EXPECT_EQ(column->arrangement.cellSize, s.cell);
  }
}

}  // namespace
}  // namespace sky
