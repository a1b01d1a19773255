/*
 * Builds small scenes from JSON text through the registered generators and checks what comes out:
 * widget rects, painted pictures, font sizes, scales and the wording of faults. Tests load their
 * text through the fixture, then find objects by path and read their components, or compare the
 * error with an exact message. Those about turning the screen put a GameOrientationManager in the
 * scene, set the device orientation on the shared input state and run a frame before they look.
 * That state and the screen outlive a test, so the fixture resets both.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "menus/GameOrientationManager.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/SceneLoader.h"
#include "platform/Screen.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scene/AdArtwork.h"
#include "scene/SceneGenerators.h"
#include "scene/StackLayout.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

using nlohmann::json;

class SceneGeneratorsTest : public test::SceneFixture {
 protected:
  // The screen is reset before a test as well as after it, so state left by tests outside this
  // fixture does not carry in.
  SceneGeneratorsTest() {
    Screen::Reset();
    SceneGenerators::RegisterAll(SceneSettings{});
  }
  // An orientation set by a test lives in the shared input state, not in the scene, and would
  // reach the next test; nullopt takes it away again.
  ~SceneGeneratorsTest() override {
    Input::State().SetDeviceOrientation(std::nullopt);
    Screen::Reset();
  }

  // Takes the whole objects list with its square brackets, so a test can give several root
  // objects. Faulty settings come back as false with error filled, while text that is not JSON at
  // all makes json::parse throw.
  bool Load(const std::string& objects, std::string& error) {
    return SceneLoader::Load(*scene, json::parse(R"({"objects": )" + objects + "}"), {}, error);
  }
  // A missing texture gives -1 in each channel, which no expected colour has, so the check fails
  // with a readable number instead of following a null pointer.
  static Vec4 Pixel(const char* texture, int x, int y) {
    const Texture* t = TextureLibrary::Find(texture);
    return t ? t->GetPixel(x, y) : Vec4(-1.f);
  }
};

// A bar of a meter: anchors of its own across part of its parent, filled from one side, tinted,
// deaf to the pointer, with a generated picture; the entry's scale applies to what is made.
TEST_F(SceneGeneratorsTest, APanelSpansPartOfItsParentFillsFromASideAndWearsAPicture) {
  std::string error;
  ASSERT_TRUE(Load(R"([{"generate": "Rect", "name": "Meter", "place": {"stretch": [0, 0, 0, 0]}, "children": [
      {"generate": "Panel", "name": "Bar", "place": {"anchorMin": [0.25, 0.5], "anchorMax": [0.25, 1], "pivot": [0.5, 0],
       "size": [46, -6]}, "color": [0.35, 0.82, 1, 1], "raycastTarget": false,
       "fill": {"method": "Vertical", "origin": "Top"}, "sprite": {"generate": "Disc", "name": "Test Dot"},
       "scale": [0, 1, 1]}]}])",
                   error))
      << error;
  Object* bar = scene->Find("Meter/Bar");
  ASSERT_NE(bar, nullptr);
  const auto* rt = bar->GetComponent<RectTransform>();
  // Both x anchors are 0.25, so the 46 in sizeDelta is the width itself. In y the anchors span the
  // upper half of the parent, and -6 makes the bar six units shorter than that: in a parent 200
  // high, 100 - 6 = 94.
  EXPECT_EQ(rt->anchorMin, Vec2(0.25f, 0.5f));
  EXPECT_EQ(rt->anchorMax, Vec2(0.25f, 1.f));
  EXPECT_EQ(rt->pivot, Vec2(0.5f, 0.f));
  EXPECT_EQ(rt->sizeDelta, Vec2(46.f, -6.f));
  const auto* image = bar->GetComponent<Image>();
  EXPECT_EQ(image->type, Image::Type::Filled);
  EXPECT_EQ(image->fillMethod, Image::FillMethod::Vertical);
  EXPECT_EQ(image->fillOrigin, static_cast<int>(Image::OriginVertical::Top));
  EXPECT_FALSE(image->raycastTarget);
  EXPECT_EQ(image->sprite.Get(), TextureLibrary::Find("Test Dot"));
  EXPECT_EQ(bar->LocalScale(), Vec3(0.f, 1.f, 1.f));
}

// The pictures: what lies at the centre, on the rim or a panel, and in a corner.
TEST_F(SceneGeneratorsTest, PicturesPaintTheirShapes) {
  std::string error;
  ASSERT_TRUE(Load(R"([{"name": "Holder", "components": [{"type": "Image", "fields": {"sprite":
      {"generate": "SatelliteIcon", "name": "Test Satellite", "color": [1, 0.5, 0, 1]}}},
      {"type": "RawImage", "fields": {"texture": {"generate": "Disc", "name": "Test Ring", "ring": true}}}]},
      {"name": "Holder 2", "components": [{"type": "Image", "fields": {"sprite": {"generate": "MissileIcon",
       "name": "Test Missile", "body": [0.9, 0.9, 0.9, 1], "fins": [1, 0, 0, 1], "tip": [0, 0, 1, 1]}}}]}])",
                   error))
      << error;
  struct Case {
    const char* texture;
    int x, y;
    Vec4 expected;
  };
  // Pixels count from the lower left. The clear parts differ: an icon's empty pixels are zero in
  // all four channels, while the disc's stay white with alpha 0, and the colour channels are
  // checked too. The rim sample at (2, 38) is 30 across and 6 up from (32, 32), about 30.6 pixels
  // away; the corner (0, 0) is about 45 away.
  const Case cases[] = {
      {"Test Satellite", 32, 32, {1.f, 0.5f, 0.f, 1.f}},         // the body
      {"Test Satellite", 55, 32, {0.35f, 0.55f, 0.95f, 1.f}},    // a solar panel
      {"Test Satellite", 32, 55, Vec4(0.f)},                     // above the body: clear
      {"Test Ring", 32, 32, {1.f, 1.f, 1.f, 0.f}},               // the ring's hole
      {"Test Ring", 2, 38, {1.f, 1.f, 1.f, 1.f}},                // its rim
      {"Test Ring", 0, 0, {1.f, 1.f, 1.f, 0.f}},                 // outside it
      {"Test Missile", 32, 32, {0.9f, 0.9f, 0.9f, 1.f}},         // the body, on the diagonal
      {"Test Missile", 49, 49, {0.f, 0.f, 1.f, 1.f}},            // the warhead, up and to the right
      {"Test Missile", 14, 14, {1.f, 0.7f, 0.25f, 1.f}},         // the flame behind
      {"Test Missile", 52, 12, Vec4(0.f)},                       // off the diagonal: clear
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.texture) + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
    const Vec4 got = Pixel(c.texture, c.x, c.y);
    // The tolerance is one step of an 8-bit channel: 0.35 is 89.25 such steps, and 89 of them read
    // back as about 0.349.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.expected[i], 1.f / 255.f);
  }
}

// A house ad's picture that code painted is recorded as the call that paints it again: the
// call, run by a scene file, gives the same pixels.
TEST_F(SceneGeneratorsTest, AnAdPictureCallPaintsWhatCodePainted) {
  AdCatalogue::Entry e;
  e.title = "Skyloom";
  e.line = "Orbits in your pocket";
  e.action = "Get it";
  e.top = {0.2f, 0.1f, 0.3f, 1.f};
  e.planet = {0.9f, 0.4f, 0.2f, 1.f};
  const std::unique_ptr<Texture> byCode = AdArtwork::Paint(e, 96, 160, "By Code");
  // The call goes through text and back before it paints, so the entry's words and colours must
  // survive being written as JSON. Its own name tells its picture from the one painted above.
  json call = SceneGenerators::AdPictureCall(e, 96, 160, "By File");
  std::string error;
  ASSERT_TRUE(Load(R"([{"name": "H", "components": [{"type": "Image", "fields": {"sprite": )" + call.dump() + "}}]}]",
                   error))
      << error;
  const Texture* byFile = TextureLibrary::Find("By File");
  ASSERT_NE(byFile, nullptr);
  ASSERT_EQ(byFile->Width(), 96);
  ASSERT_EQ(byFile->Height(), 160);
  // Pixels are counted, not checked one by one, so a mismatch gives a single failure with a number
  // out of 96 x 160 = 15360. There is no tolerance here: the two pictures must match exactly.
  int differing = 0;
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 96; ++x) differing += byFile->GetPixel(x, y) != byCode->GetPixel(x, y);
  EXPECT_EQ(differing, 0);
  TextureLibrary::Remove("By File");
}

TEST_F(SceneGeneratorsTest, FaultySettingsNameTheirPlace) {
  struct Case {
    std::string objects;
    std::string message;
  };
  const std::string panel = R"([{"generate": "Panel", "name": "P", )";
  // Allowed values can depend on another setting: Top is a known origin, yet with a Horizontal
  // fill only Left and Right are accepted. A size of 0 falls just under the lower bound of 1. The
  // path in a message counts from 0 and leads to the setting itself, or stops at the place when
  // two of its settings clash.
  const Case cases[] = {
      {panel + R"("place": {"anchor": [0, 0], "anchorMin": [0, 0]}}])",
       "objects[0].place: give anchor, or anchorMin and anchorMax, not both"},
      {panel + R"("place": {"anchor": [0, 0]}, "fill": {"method": "Diagonal", "origin": "Top"}}])",
       "objects[0].fill.method: must be \"Horizontal\" or \"Vertical\", got \"Diagonal\""},
      {panel + R"("place": {"anchor": [0, 0]}, "fill": {"method": "Horizontal", "origin": "Top"}}])",
       "objects[0].fill.origin: must be \"Left\" or \"Right\", got \"Top\""},
      {panel + R"("place": {"anchor": [0, 0]}, "raycastTarget": "no"}])",
       "objects[0].raycastTarget: must be true or false, got \"no\""},
      {R"([{"name": "H", "components": [{"type": "Image", "fields": {"sprite": {"generate": "SatelliteIcon", "name": "S"}}}]}])",
       "objects[0].components[0].fields.sprite.color: missing"},
      {R"([{"name": "H", "components": [{"type": "Image", "fields": {"sprite": {"generate": "Disc", "name": "D", "ring": 1}}}]}])",
       "objects[0].components[0].fields.sprite.ring: must be true or false, got 1"},
      {R"([{"name": "H", "components": [{"type": "Image", "fields": {"sprite": {"generate": "AdPicture", "name": "A",
          "size": [0, 100]}}}]}])",
       "objects[0].components[0].fields.sprite.size: must be 1 to 4096 pixels each way, got [0,100]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objects);
    std::string error;
    EXPECT_FALSE(Load(c.objects, error));
    EXPECT_EQ(error, c.message);
    // A refused file leaves no object behind, even where the fault sits deep in one component's
    // picture call.
    EXPECT_TRUE(scene->Roots().empty());
  }
}

// A widget's two places stand side by side in the file; turning the screen moves it between
// them, its pivot kept, whatever widget it is.
TEST_F(SceneGeneratorsTest, AWidgetTakesItsPortraitPlaceWhenTheScreenTurnsAndBack) {
  const char* const widgets[] = {"Rect", "Panel", "Text", "Button", "Slider"};
  std::string objects;
  // Each widget is named after its generator, so the loops below can find it as Canvas/Rect,
  // Canvas/Panel and so on. The landscape place gives no pivot, and the rect then takes its
  // anchor, (1, 0), as its pivot.
  for (const char* w : widgets) {
    if (!objects.empty()) objects += ",";
    objects += std::string(R"({"generate": ")") + w + R"(", "name": ")" + w +
               R"(", "place": {"anchor": [1, 0], "position": [-30, 84], "size": [340, 70]},
                  "portrait": {"anchor": [0.5, 1], "position": [0, -120], "size": [800, 100], "pivot": [0.5, 1]}})";
  }
  std::string error;
  ASSERT_TRUE(Load(R"([{"name": "Orientation", "components": [{"type": "GameOrientationManager"}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}], "children": [)" + objects + "]}]",
                   error))
      << error;
  // The frame after the change is what gives the scene its chance to react to the new orientation.
  auto turnTo = [this](DeviceOrientation d) {
    Input::State().SetDeviceOrientation(d);
    Frames(1);
  };
  Frames(1);
  turnTo(DeviceOrientation::Portrait);
  for (const char* w : widgets) {
    SCOPED_TRACE(w);
    // The portrait box spans x from -400 to 400 and y from -220 to -120. Since the rect keeps its
    // pivot of (1, 0), the position in the file cannot be copied into anchoredPosition as it
    // stands; it has to be worked out again for the corner where the pivot lies.
    auto* rt = scene->Find(std::string("Canvas/") + w)->GetComponent<RectTransform>();
    EXPECT_EQ(rt->anchorMin, Vec2(0.5f, 1.f));
    EXPECT_EQ(rt->anchorMax, Vec2(0.5f, 1.f));
    EXPECT_EQ(rt->pivot, Vec2(1.f, 0.f)) << "the rect's own pivot stays";
    EXPECT_EQ(rt->sizeDelta, Vec2(800.f, 100.f));
    // The portrait box hangs from (0, -120) by its top centre: its lower right corner, the pivot,
    // lies at (400, -220).
    EXPECT_EQ(rt->anchoredPosition, Vec2(400.f, -220.f));
  }
  turnTo(DeviceOrientation::LandscapeLeft);
  for (const char* w : widgets) {
    SCOPED_TRACE(w);
    auto* rt = scene->Find(std::string("Canvas/") + w)->GetComponent<RectTransform>();
    EXPECT_EQ(rt->anchorMin, Vec2(1.f, 0.f));
    EXPECT_EQ(rt->sizeDelta, Vec2(340.f, 70.f));
    EXPECT_EQ(rt->anchoredPosition, Vec2(-30.f, 84.f));
  }
}

// A slider that stands up in portrait runs bottom up there, in the box its upright place gives,
// and lies down again in its landscape place; a column of buttons re-flows into each of its
// arrangements. Both are bound in the file, through the widget's own object.
TEST_F(SceneGeneratorsTest, AnUprightSliderAndAStackTurnWithTheScreen) {
  std::string error;
  // The slider has an upright place instead of a portrait one, which turns its direction as well
  // as its box. The stack's two arrangements are fields of a component, with turnsWithScreen set.
  ASSERT_TRUE(Load(R"([{"name": "Orientation", "components": [{"type": "GameOrientationManager"}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}], "children": [
        {"generate": "Slider", "name": "S", "place": {"anchor": [0.5, 1], "position": [0, -110], "size": [380, 44]},
         "upright": {"anchor": [0, 1], "position": [108, -106], "size": [64, 220], "pivot": [0.5, 1]}},
        {"generate": "Panel", "name": "Column", "place": {"anchor": [1, 1], "size": [10, 10]},
         "components": [{"type": "StackLayout", "fields": {"turnsWithScreen": true,
           "landscape": {"anchor": [1, 1], "pivot": [1, 1], "cellSize": [300, 60]},
           "portrait": {"anchor": [0.5, 0], "pivot": [0.5, 0], "columns": 2, "cellSize": [400, 90]}}}],
         "children": [{"generate": "Button", "name": "A", "place": {"size": [1, 1]}},
                      {"generate": "Button", "name": "B", "place": {"size": [1, 1]}}]}]}])",
                   error))
      << error;
  auto* rt = scene->Find("Canvas/S")->GetComponent<RectTransform>();
  auto* slider = scene->Find("Canvas/S")->GetComponent<Slider>();
  auto* stack = scene->Find("Canvas/Column")->GetComponent<StackLayout>();
  ASSERT_TRUE(rt && slider && stack);
  // Lower left and upper right corners, in the parent's units from its anchor.
  auto box = [rt] {
    // sizeDelta is the real size here because anchorMin and anchorMax coincide in both places.
    // Taking size times pivot off the position gives the lower left corner, so the box can be
    // compared whatever pivot the rect has.
    const Vec2 lo = rt->anchoredPosition - rt->sizeDelta * rt->pivot;
    return Vec4(lo, lo + rt->sizeDelta);
  };
  auto turnTo = [this](DeviceOrientation d) {
    Input::State().SetDeviceOrientation(d);
    Frames(1);
  };
  Frames(1);
  EXPECT_EQ(stack->arrangement.cellSize, Vec2(300.f, 60.f)) << "it starts in its landscape arrangement";
  turnTo(DeviceOrientation::Portrait);
  EXPECT_EQ(slider->GetDirection(), Slider::Direction::BottomToTop);
  EXPECT_EQ(rt->anchorMin, Vec2(0.f, 1.f));
  EXPECT_EQ(box(), Vec4(76.f, -326.f, 140.f, -106.f)) << "64 x 220, hung from (108, -106) by its top centre";
  EXPECT_EQ(stack->arrangement.columns, 2);
  EXPECT_EQ(stack->arrangement.cellSize, Vec2(400.f, 90.f));
  turnTo(DeviceOrientation::LandscapeLeft);
  EXPECT_EQ(slider->GetDirection(), Slider::Direction::LeftToRight);
  EXPECT_EQ(rt->anchorMin, Vec2(0.5f, 1.f));
  EXPECT_EQ(rt->pivot, Vec2(0.5f, 1.f));
  // From (0, -110) with size 380 x 44: half the width to each side gives -190 and 190, and the
  // height below the top edge gives -154.
  EXPECT_EQ(box(), Vec4(-190.f, -154.f, 190.f, -110.f));
  EXPECT_EQ(stack->arrangement.cellSize, Vec2(300.f, 60.f));
}

// What else turns with the screen, beside the places: a text's size, a button caption's (kept
// off its icon by its insets), a list's scale; a list that sizes itself keeps its size upright.
TEST_F(SceneGeneratorsTest, FontsScalesAndSelfSizedWidgetsTurnWithTheScreen) {
  std::string error;
  ASSERT_TRUE(Load(R"([{"name": "Orientation", "components": [{"type": "GameOrientationManager"}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}], "children": [
        {"generate": "Text", "name": "T", "place": {"size": [300, 40]}, "fontSize": 20, "portraitFontSize": 31,
         "fontStyle": "Bold", "color": [1, 0.5, 0, 1]},
        {"generate": "Button", "name": "B", "place": {"size": [300, 70]}, "fontSize": 26, "portraitFontSize": 22,
         "captionInsets": [8, 2, 60, 2]},
        {"generate": "Panel", "name": "L", "place": {"anchor": [0.5, 0.5], "position": [-330, 270], "size": [640, 700], "pivot": [0.5, 1]},
         "portrait": {"anchor": [0.5, 1], "position": [0, -280], "size": [640, 700], "keepSize": true},
         "components": [{"type": "AutoRotateSetScale", "fields": {"portraitScale": [1.5, 1.5, 1]}}]}]}])",
                   error))
      << error;
  Frames(1);
  Text* text = scene->Find("Canvas/T")->GetComponent<Text>();
  Text* caption = scene->Find("Canvas/B/B Text")->GetComponent<Text>();
  Object* list = scene->Find("Canvas/L");
  auto* listRect = list->GetComponent<RectTransform>();
  auto* captionRect = caption->GetObject()->GetComponent<RectTransform>();
  // The first and third insets are the left and right ones, 8 and 60. OffsetMax is counted from
  // the parent's upper right corner, so the insets on those sides come out negative.
  EXPECT_EQ(captionRect->OffsetMin(), Vec2(8.f, 2.f));
  EXPECT_EQ(captionRect->OffsetMax(), Vec2(-60.f, -2.f));
  // Both places say 700, so a place that wrote its own height on a turn would fail the size check
  // below.
  listRect->sizeDelta.y = 500.f;  // the list's own doing: a shorter page
  struct Turn {
    DeviceOrientation to;
    int text, caption;
    Vec2 listAt;
    Vec3 listScale;
  };
  // The scale goes back to 1 although the file gives only a portrait one. keepSize, too, stands in
  // the portrait place alone, yet the height of 500 must also last through the turn back to
  // landscape.
  const Turn turns[] = {{DeviceOrientation::Portrait, 31, 22, {0.f, -280.f}, {1.5f, 1.5f, 1.f}},
                        {DeviceOrientation::LandscapeLeft, 20, 26, {-330.f, 270.f}, {1.f, 1.f, 1.f}}};
  for (const Turn& t : turns) {
    SCOPED_TRACE(static_cast<int>(t.to));
    Input::State().SetDeviceOrientation(t.to);
    Frames(1);
    EXPECT_EQ(text->fontSize, t.text);
    EXPECT_EQ(text->fontStyle, FontStyle::Bold) << "the style and colour stay the text's";
    EXPECT_EQ(text->color, Vec4(1.f, 0.5f, 0.f, 1.f));
    EXPECT_EQ(caption->fontSize, t.caption);
    EXPECT_EQ(listRect->anchoredPosition, t.listAt);
    EXPECT_EQ(listRect->sizeDelta, Vec2(640.f, 500.f)) << "the list keeps the size it gave itself";
    EXPECT_EQ(list->LocalScale(), t.listScale);
  }
}

// A fault inside either place names the place and the setting.
TEST_F(SceneGeneratorsTest, AFaultInAPlaceIsNamedWhereItIs) {
  struct Case {
    const char* entry;
    const char* message;
  };
  // Settings are checked against the place they stand in: keepSize is known in portrait but not in
  // place, and the misspelt sise is refused, not skipped. A list must have its exact length, and a
  // font size of 2.5 is turned down, not rounded.
  const Case cases[] = {
      {R"({"generate": "Text", "name": "T", "place": {"size": [1, 1]}, "portrait": {"sise": [2, 2]}})",
       "objects[0].portrait.sise: unknown setting"},
      {R"({"generate": "Button", "name": "B", "place": {"anchor": [1]}})",
       "objects[0].place.anchor: must be a list of 2 numbers, got [1]"},
      {R"({"generate": "Panel", "name": "P", "place": {"size": [1, 1]}, "portrait": [0, 0]})",
       "objects[0].portrait: must be an object, got [0,0]"},
      {R"({"generate": "Panel", "name": "P", "place": {"size": [1, 1], "keepSize": true}})",
       "objects[0].place.keepSize: unknown setting"},
      {R"({"generate": "Panel", "name": "P", "place": {"size": [1, 1]}, "portrait": {"keepSize": "yes"}})",
       "objects[0].portrait.keepSize: must be true or false, got \"yes\""},
      {R"({"generate": "Button", "name": "B", "place": {"size": [1, 1]}, "captionInsets": [8, 2]})",
       "objects[0].captionInsets: must be a list of 4 numbers, got [8,2]"},
      {R"({"generate": "Text", "name": "T", "place": {"size": [1, 1]}, "portraitFontSize": 2.5})",
       "objects[0].portraitFontSize: must be a whole number, got 2.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    std::string error;
    // Each entry becomes a list of its own, which is why the paths all begin with objects[0].
    EXPECT_FALSE(Load(std::string("[") + c.entry + "]", error));
    EXPECT_EQ(error, c.message);
  }
}

}  // namespace
}  // namespace sky
