#include <gtest/gtest.h>

#include <string>

#include "menus/GameOrientationManager.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/ui/Canvas.h"
#include "scene/CompactLayout.h"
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
    compact->CompactOff.Add([this] { seen += 'O'; });
  }
  ~CompactLayoutTest() override {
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
  EXPECT_NEAR(canvas->Size().y, 780.f, 0.1f);
  canvas->keepFloorWhenShort = false;
  EXPECT_NEAR(canvas->ScaleFactor(), 480.f / 1080.f, 1e-4f);
  EXPECT_NEAR(canvas->Size().y, 1080.f, 0.1f);
}

}  // namespace
}  // namespace sky
