/*
 * Feeds mouse and touch input into an InputState, runs frames through the scene's InputSystem and
 * UiSystem, and checks what comes out: clicks, slider values, tints, a held virtual button and the
 * pointer-over query. The constructor builds one canvas with a button and a slider, and their
 * listeners record into clicks and values. Input changes take effect when the next frame runs, so
 * tests change the input, call Frames and then assert. The last test removes the UI system and
 * queries without running a frame.
 */
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/InputState.h"
#include "platform/InputSystem.h"
#include "platform/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

// One pixel per canvas unit; a button at x 100..300, y 100..200 and a slider at x 500..900,
// y 100..140. Input is fed between frames, the way the window's event pump feeds it.
class UiPointer : public test::SceneFixture {
 protected:
  UiPointer() {
    Screen::SetSize(1280, 720);
    // Input keeps using this member from here on, which is why the destructor passes nullptr
    // before the member goes away.
    Input::SetState(&input);
    EventSystem::Reset();
    scene->AddSystem(&inputSystem);
    scene->AddSystem(&ui);
    Object* c = scene->CreateObject("Canvas");
    c->AddComponent<Canvas>()->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
    buttonImage = Box("Button", c, {100, 100}, {200, 100})->GetObject()->AddComponent<Image>();
    button = buttonImage->GetObject()->AddComponent<Button>();
    button->onClick.Add([this] { ++clicks; });
    // The label covers the whole button, so presses at kOnButton land where text lies over the
    // image and must still reach the button.
    auto* label = Box("Label", button->GetObject(), {0, 0}, {200, 100})->GetObject()->AddComponent<Text>();
    label->text = "Fire";
    RectTransform* s = Box("Slider", c, {500, 100}, {400, 40});
    s->GetObject()->AddComponent<Image>();
    slider = s->GetObject()->AddComponent<Slider>();
    slider->SetMaxValue(100);
    slider->onValueChanged.Add([this](float v) { values.push_back(v); });
    Frames(1);
  }
  // The scene belongs to the base class and would outlive inputSystem and ui, which are members
  // here. Resetting it first means it is gone before the systems it was given.
  ~UiPointer() override {
    scene.reset();
    Input::SetState(nullptr);
    EventSystem::Reset();
    Screen::Reset();
  }
  RectTransform* Box(const std::string& name, Object* parent, Vec2 pos, Vec2 size) {
    auto* rt = scene->CreateObject(name, parent)->AddComponent<RectTransform>();
    // With anchors and pivot all at zero, pos is the box's lower-left corner measured from the
    // parent's lower-left corner: {100, 100} with size {200, 100} covers x 100..300.
    rt->anchorMin = rt->anchorMax = rt->pivot = Vec2(0.f);
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
  }
  void Mouse(Vec2 p) { input.SetMousePosition(p); }
  void Press(Vec2 p) {
    Mouse(p);
    input.SetMouseButton(0, true);
  }
  void Release(Vec2 p) {
    Mouse(p);
    input.SetMouseButton(0, false);
  }

  InputState input;
  InputSystem inputSystem;
  UiSystem ui;
  Image* buttonImage = nullptr;
  Button* button = nullptr;
  Slider* slider = nullptr;
  int clicks = 0;
  std::vector<float> values;
};

const Vec2 kOnButton{150, 150}, kOffButton{150, 400}, kOnSlider{600, 120};

// Runs one frame per step and compares the query after it. A press that began on a widget keeps
// the answer true through the frame of its release, even off the widget; a press that began on the
// world follows the current position.
TEST_F(UiPointer, OverAWidgetWithTheMouseAndWithThePressCapture) {
  enum Act { Move, Down, Up, TouchDown, TouchMove, TouchUp };
  struct Step {
    Act act;
    Vec2 at;
    bool over;  // IsPointerOverGameObject after the frame
  };
  struct Case {
    std::string label;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"hovering", {{Move, kOnButton, true}, {Move, kOffButton, false}, {Move, kOnSlider, true}}},
      {"a press on a widget stays the widget's when dragged off",
       {{Down, kOnButton, true}, {Move, kOffButton, true}, {Up, kOffButton, true}, {Move, kOffButton, false}}},
      {"a press on the world is over a widget while it passes one",
       {{Down, kOffButton, false},
        {Move, kOnButton, true},
        {Move, kOffButton, false},
        {Up, kOnButton, true},
        {Move, kOnButton, true}}},
      {"the first touch is pointer 0 while a finger is down",
       {{Move, kOnButton, true},
        {TouchDown, kOffButton, false},
        {TouchMove, kOnButton, true},
        {TouchMove, kOffButton, false},
        {TouchUp, kOffButton, true},  // the finger is gone: the mouse, on the button, is pointer 0 again
        {Move, kOnButton, true}}},
      {"a touch that starts on a widget",
       {{Move, kOffButton, false},
        {TouchDown, kOnSlider, true},
        {TouchMove, kOffButton, true},
        {TouchUp, kOffButton, true}}},
  };
  for (const Case& k : cases) {
    for (std::size_t i = 0; i < k.steps.size(); ++i) {
      const Step& s = k.steps[i];
      switch (s.act) {
        case Move: Mouse(s.at); break;
        case Down: Press(s.at); break;
        case Up: Release(s.at); break;
        // The same finger id in all three touch actions makes them one continuous touch.
        case TouchDown: input.TouchDown(7, s.at); break;
        case TouchMove: input.TouchMove(7, s.at); break;
        case TouchUp: input.TouchUp(7, s.at); break;
      }
      Frames(1);
      EXPECT_EQ(EventSystem::IsPointerOverGameObject(), s.over) << k.label << ", step " << i;
    }
    // Idle frames let the release of one case finish before the next begins. The mouse position
    // carries over, so cases that depend on it set it in their first step.
    Frames(2);
  }
}

// The count must still be zero after the press frame and may change in the release frame, where
// the release position decides.
TEST_F(UiPointer, AClickIsAPressAndAReleaseOnTheSameButton) {
  struct Case {
    std::string label;
    Vec2 down, up;
    bool touch;
    int clicks;
  };
  const std::vector<Case> cases = {
      {"mouse on and off", kOnButton, kOnButton, false, 1},
      {"mouse released elsewhere", kOnButton, kOffButton, false, 0},
      {"mouse pressed elsewhere, released on it", kOffButton, kOnButton, false, 0},
      {"touch tap", kOnButton, kOnButton, true, 1},
      {"touch slid off", kOnButton, kOffButton, true, 0},
  };
  for (const Case& k : cases) {
    clicks = 0;
    if (k.touch)
      input.TouchDown(1, k.down);
    else
      Press(k.down);
    Frames(1);
    EXPECT_EQ(clicks, 0) << k.label;
    // The touch is lifted at k.up with no move before it, so the release position alone must
    // cancel the click. The mouse still rests on the button from the third case and must not
    // supply one.
    if (k.touch)
      input.TouchUp(1, k.up);
    else
      Release(k.up);
    Frames(1);
    EXPECT_EQ(clicks, k.clicks) << k.label;
    // One more frame separates this release from the next case's press.
    Frames(1);
  }
}

TEST_F(UiPointer, AButtonHoldsItsVirtualButtonWhilePressed) {
  button->heldVirtualButton = "Fire1";
  Press(kOnButton);
  Frames(1);
  EXPECT_TRUE(Input::GetButton("Fire1"));
  Mouse(kOffButton);  // still held: the press is the button's
  Frames(1);
  EXPECT_TRUE(Input::GetButton("Fire1"));
  Release(kOffButton);
  Frames(2);
  EXPECT_FALSE(Input::GetButton("Fire1"));
  // Hidden while pressed: the hold ends with it.
  Press(kOnButton);
  Frames(1);
  // The mouse button is never released in this part, so the end of the hold can come from the
  // deactivation alone.
  button->GetObject()->SetActive(false);
  Frames(2);
  EXPECT_FALSE(Input::GetButton("Fire1"));
  EXPECT_FALSE(button->IsPressed());
}

// The track is 400 pixels long from x 500 and the maximum is 100, so x 600 gives (600 - 500) / 400
// * 100 = 25 and x 800 gives 75.
TEST_F(UiPointer, DraggingASliderWithMouseAndTouch) {
  Press({600, 120});
  Frames(1);
  EXPECT_FLOAT_EQ(slider->Value(), 25.f);
  Mouse({800, 300});  // off the slider: the drag goes on along its axis
  Frames(1);
  EXPECT_FLOAT_EQ(slider->Value(), 75.f);
  Release({800, 300});
  // No frame runs between the release and this move. Position 500 would mean value 0, so staying
  // at 75 shows that the drag has ended.
  Mouse({500, 120});
  Frames(2);
  EXPECT_FLOAT_EQ(slider->Value(), 75.f);
  input.TouchDown(3, {900, 110});
  Frames(1);
  input.TouchMove(3, {700, 110});
  Frames(1);
  input.TouchUp(3, {700, 110});
  Frames(1);
  // The touch adds 100 at x 900 and 50 at x 700. An exact match also proves that releases and idle
  // frames send no change.
  EXPECT_EQ(values, (std::vector<float>{25, 75, 100, 50}));
}

TEST_F(UiPointer, DisabledButtonsBlockButDoNotClickAndTintsFollowTheState) {
  Mouse(kOnButton);
  Frames(1);
  EXPECT_EQ(buttonImage->tint, button->highlightedColor);
  Press(kOnButton);
  Frames(1);
  EXPECT_EQ(buttonImage->tint, button->pressedColor);
  Release(kOnButton);
  Frames(1);
  EXPECT_EQ(clicks, 1);
  button->interactable = false;
  Press(kOnButton);
  Frames(1);
  Release(kOnButton);
  Frames(1);
  EXPECT_EQ(clicks, 1);
  // A disabled button still counts as a widget under the pointer, although it did not click.
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  EXPECT_EQ(buttonImage->tint, button->disabledColor);
  // The pointer leaves before the button is enabled again, so the next frame must give the normal
  // tint, not the highlighted one.
  Mouse(kOffButton);
  button->interactable = true;
  Frames(1);
  EXPECT_EQ(buttonImage->tint, button->normalColor);
}

TEST_F(UiPointer, OnlyWidgetsThatTakeHitsCount) {
  Object* c = scene->Roots()[0].get();
  RectTransform* deco = Box("Decoration", c, {0, 300}, {400, 100});
  Image* image = deco->GetObject()->AddComponent<Image>();
  image->raycastTarget = false;
  Box("Caption", c, {0, 500}, {400, 100})->GetObject()->AddComponent<Text>()->text = "log line";
  // The first point lies in the decoration, y 300..400, and the second in the caption, y 500..600.
  // Neither may count.
  for (Vec2 p : {Vec2{100, 350}, Vec2{100, 550}}) {
    Mouse(p);
    Frames(1);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject()) << p.y;
  }
  image->raycastTarget = true;
  Mouse({100, 350});
  Frames(1);
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  // A raycast image on top of the button takes the press: no click underneath.
  RectTransform* cover = Box("Cover", c, {100, 100}, {50, 100});
  // The cover spans x 100..150, so a press at x 120 is over both it and the button. It was created
  // after the button under the same parent.
  cover->GetObject()->AddComponent<Image>();
  Press({120, 150});
  Frames(1);
  Release({120, 150});
  Frames(1);
  EXPECT_EQ(clicks, 0);
}

// No frame runs after the mouse moves, so the query has to work from the current mouse position at
// the time of the call.
TEST_F(UiPointer, WithoutTheUiSystemPointerOverIsAPlainHitTest) {
  scene->RemoveSystem(&ui);
  EventSystem::Reset();
  Mouse(kOnButton);
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  Mouse(kOffButton);
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

}  // namespace
}  // namespace sky
