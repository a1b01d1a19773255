#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "menus/GameOrientationManager.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/SceneLoader.h"
#include "platform/Screen.h"
#include "platform/ui/RectTransform.h"
#include "scene/SceneGenerators.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

class SceneGeneratorsTest : public test::SceneFixture {
 protected:
  SceneGeneratorsTest() {
    Screen::Reset();
    SceneGenerators::RegisterAll(SceneSettings{});
  }
  ~SceneGeneratorsTest() override {
    Input::State().SetDeviceOrientation(std::nullopt);
    Screen::Reset();
  }
  void TurnTo(DeviceOrientation d) {
    Input::State().SetDeviceOrientation(d);
    Frames(1);
  }
};

// A widget's two places stand side by side in the file; turning the screen moves it between
// them, its pivot kept, whatever widget it is.
TEST_F(SceneGeneratorsTest, AWidgetTakesItsPortraitPlaceWhenTheScreenTurnsAndBack) {
  const char* const widgets[] = {"Rect", "Panel", "Text", "Button", "Slider"};
  std::string objects;
  for (const char* w : widgets) {
    if (!objects.empty()) objects += ",";
    objects += std::string(R"({"generate": ")") + w + R"(", "name": ")" + w +
               R"(", "place": {"anchor": [1, 0], "position": [-30, 84], "size": [340, 70]},
                  "portrait": {"anchor": [0.5, 1], "position": [0, -120], "size": [800, 100], "pivot": [0.5, 1]}})";
  }
  std::string error;
  ASSERT_TRUE(SceneLoader::Load(*scene, nlohmann::json::parse(R"({"objects": [
      {"name": "Orientation", "components": [{"type": "GameOrientationManager"}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}], "children": [)" + objects + "]}]}"),
                                {}, error))
      << error;
  Frames(1);
  TurnTo(DeviceOrientation::Portrait);
  for (const char* w : widgets) {
    SCOPED_TRACE(w);
    auto* rt = scene->Find(std::string("Canvas/") + w)->GetComponent<RectTransform>();
    EXPECT_EQ(rt->anchorMin, Vec2(0.5f, 1.f));
    EXPECT_EQ(rt->anchorMax, Vec2(0.5f, 1.f));
    EXPECT_EQ(rt->pivot, Vec2(1.f, 0.f)) << "the rect's own pivot stays";
    EXPECT_EQ(rt->sizeDelta, Vec2(800.f, 100.f));
    // The portrait box hangs from (0, -120) by its top centre: its lower right corner, the pivot,
    // lies at (400, -220).
    EXPECT_EQ(rt->anchoredPosition, Vec2(400.f, -220.f));
  }
  TurnTo(DeviceOrientation::LandscapeLeft);
  for (const char* w : widgets) {
    SCOPED_TRACE(w);
    auto* rt = scene->Find(std::string("Canvas/") + w)->GetComponent<RectTransform>();
    EXPECT_EQ(rt->anchorMin, Vec2(1.f, 0.f));
    EXPECT_EQ(rt->sizeDelta, Vec2(340.f, 70.f));
    EXPECT_EQ(rt->anchoredPosition, Vec2(-30.f, 84.f));
  }
}

// A fault inside either place names the place and the setting.
TEST_F(SceneGeneratorsTest, AFaultInAPlaceIsNamedWhereItIs) {
  struct Case {
    const char* entry;
    const char* message;
  };
  const Case cases[] = {
      {R"({"generate": "Text", "name": "T", "place": {"size": [1, 1]}, "portrait": {"sise": [2, 2]}})",
       "objects[0].portrait.sise: unknown setting"},
      {R"({"generate": "Button", "name": "B", "place": {"anchor": [1]}})",
       "objects[0].place.anchor: must be a list of 2 numbers, got [1]"},
      {R"({"generate": "Panel", "name": "P", "place": {"size": [1, 1]}, "portrait": [0, 0]})",
       "objects[0].portrait: must be an object, got [0,0]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    std::string error;
    EXPECT_FALSE(SceneLoader::Load(*scene, nlohmann::json::parse(std::string(R"({"objects": [)") + c.entry + "]}"), {},
                                   error));
    EXPECT_EQ(error, c.message);
  }
}

}  // namespace
}  // namespace sky
