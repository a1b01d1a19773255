/*
 * Checks which button a key or a gamepad button presses, and that a shortcut reaches a button only
 * where a pointer could press it too. Tests write key, mouse and gamepad changes into Input::State
 * and then run frames, in which the input and UI systems and the shortcut components turn them
 * into onClick calls that count presses. The last tests cover HiddenControlKeys, which lets chosen
 * keys work while the controls are hidden. Input, events, screen size and time scale are static
 * state, so they have to be put back after use.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/InputSystem.h"
#include "platform/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/PolledButton.h"
#include "platform/Time.h"
#include "scene/ButtonShortcut.h"
#include "scene/HiddenControlKeys.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

// One pixel per canvas unit on a 1280 x 720 screen; input is fed between frames.
class ButtonShortcutTest : public test::SceneFixture {
 public:
  ButtonShortcutTest() {
    Screen::SetSize(1280, 720);
    Input::State().Reset();
    EventSystem::Reset();
    scene->AddSystem(&input);
    scene->AddSystem(&ui);
    canvas = scene->CreateObject("Canvas");
    canvas->AddComponent<Canvas>()->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
  }
  ~ButtonShortcutTest() override {
    // The scene holds pointers to the two systems, which are members of this class and would be
    // destroyed before the base class's scene. Dropping the scene first keeps it from outliving
    // them.
    scene.reset();
    Input::State().Reset();
    EventSystem::Reset();
    Screen::Reset();
  }
  Image* Panel(const std::string& name, Object* parent, Vec2 pos, Vec2 size) {
    auto* rt = scene->CreateObject(name, parent)->AddComponent<RectTransform>();
    // Anchors and pivot at 0 make pos the lower left corner, measured from the parent's lower left
    // corner; tests rely on this to work out what covers what.
    rt->anchorMin = rt->anchorMax = rt->pivot = Vec2(0.f);
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt->GetObject()->AddComponent<Image>();
  }
  // The listener keeps a reference to presses, so the counter has to live as long as the button
  // can be pressed. Without a parent the button goes straight onto the canvas.
  Button* Make(const char* name, KeyCode key, int& presses, Vec2 pos = {100, 100}, Object* parent = nullptr) {
    Object* o = Panel(name, parent ? parent : canvas, pos, {200, 100})->GetObject();
    auto* b = o->AddComponent<Button>();
    b->onClick.Add([&presses] { ++presses; });
    o->AddComponent<ButtonShortcut>()->key = key;
    return b;
  }
  // One frame with the key down and one with it up, so that a second Tap is a new press and not
  // the first one still held.
  void Tap(KeyCode key) {
    Input::State().SetKey(key, true);
    Frames(1);
    Input::State().SetKey(key, false);
    Frames(1);
  }
  void Click(Vec2 at) {
    Input::State().SetMousePosition(at);
    Input::State().SetMouseButton(0, true);
    Frames(1);
    Input::State().SetMouseButton(0, false);
    Frames(1);
  }
  InputSystem input;
  UiSystem ui{false};
  Object* canvas = nullptr;
};

TEST_F(ButtonShortcutTest, KeyPressesOnlyShownButtonsAndOnlyOneAFrame) {
  int hide = 0, show = 0;
  Button* hideButton = Make("Hide", KeyCode::H, hide);
  Button* showButton = Make("Show", KeyCode::H, show);
  // Hide swaps itself for Show, as the controls and the snapshot overlay do.
  hideButton->onClick.Add([&] {
    hideButton->GetObject()->SetActive(false);
    showButton->GetObject()->SetActive(true);
  });
  showButton->onClick.Add([&] {
    showButton->GetObject()->SetActive(false);
    hideButton->GetObject()->SetActive(true);
  });
  Frames(2);  // both have had their first frame
  // From here only Hide is shown. Its listener shows the other button within the same key stroke,
  // which is the moment the check on show is about.
  showButton->GetObject()->SetActive(false);
  Input::State().SetKey(KeyCode::H, true);
  Frames(1);
  EXPECT_EQ(hide, 1);
  EXPECT_EQ(show, 0) << "the button shown by the same key stroke must not answer it";
  Input::State().SetKey(KeyCode::H, false);
  Frames(1);
  Input::State().SetKey(KeyCode::H, true);
  Frames(1);
  EXPECT_EQ(show, 1);
  EXPECT_EQ(hide, 1);
  // The second stroke pressed Show, which brought Hide back, so Hide is on screen here and only
  // its being unusable can stop the key.
  hideButton->SetInteractable(false);
  Input::State().SetKey(KeyCode::H, false);
  Frames(1);
  Input::State().SetKey(KeyCode::H, true);
  Frames(1);
  EXPECT_EQ(hide, 1) << "a button that cannot be used ignores its key";
}

// The button sits at x 100..300, y 100..200; each case lays widgets around it.
struct CoverCase {
  const char* name;
  // The canvas passed in is the case's own layer, so a widget added to it is a later sibling of
  // the button and is drawn above it.
  std::function<void(ButtonShortcutTest&, Button&, Object* canvas)> arrange;
  bool keyPresses;
};

TEST_F(ButtonShortcutTest, AKeyReachesOnlyAButtonAPointerCouldPress) {
  const std::vector<CoverCase> cases = {
      {"nothing over it", [](ButtonShortcutTest&, Button&, Object*) {}, true},
      {"a full-screen shade drawn above",
       [](ButtonShortcutTest& t, Button&, Object* c) {
         t.Panel("Shade", c, {0, 0}, {1280, 720});
       },
       false},
      {"a shade the pointer passes through",
       [](ButtonShortcutTest& t, Button&, Object* c) {
         t.Panel("Shade", c, {0, 0}, {1280, 720})->raycastTarget = false;
       },
       true},
      {"a hidden shade",
       [](ButtonShortcutTest& t, Button&, Object* c) {
         t.Panel("Shade", c, {0, 0}, {1280, 720})->GetObject()->SetActive(false);
       },
       true},
      {"a shade drawn beneath it",
       [](ButtonShortcutTest& t, Button& b, Object* c) {
         // Index 0 puts the shade before the button among the layer's children, so the button is
         // drawn over it.
         t.Panel("Shade", c, {0, 0}, {1280, 720})->GetObject()->SetSiblingIndex(0);
         (void)b;
       },
       true},
      {"its own caption over it",
       [](ButtonShortcutTest& t, Button& b, Object*) {
         // A child of the button, so a pointer that hits it still ends up at the button, though it
         // covers all 200 x 100 of it.
         t.Panel("Caption", b.GetObject(), {0, 0}, {200, 100});
       },
       true},
      {"a panel over its left half only",
       [](ButtonShortcutTest& t, Button&, Object* c) {
         // Covers x 100 to 200 of the button and leaves 200 to 300 free, which is enough for the
         // key.
         t.Panel("Left", c, {0, 0}, {200, 720});
       },
       true},
      {"two panels that cover it together",
       [](ButtonShortcutTest& t, Button&, Object* c) {
         // No single panel hides the button, but the three do together: Left takes x 100 to 200,
         // Right takes 200 to 300 from y 150 up, and Corner takes 150 to 300 below y 150.
         t.Panel("Left", c, {0, 0}, {200, 720});
         t.Panel("Right", c, {200, 150}, {400, 400});
         t.Panel("Corner", c, {150, 0}, {400, 150});
       },
       false},
      {"a larger picture laid over it",
       [](ButtonShortcutTest& t, Button&, Object* c) {
         t.Panel("Picture", c, {50, 50}, {700, 600});
       },
       false},
      {"pushed off the screen",
       [](ButtonShortcutTest&, Button& b, Object*) {
         // The button is 200 wide, so it now spans x -400 to -200, wholly left of the screen.
         b.GetObject()->GetComponent<RectTransform>()->anchoredPosition = {-400, 100};
       },
       false},
  };
  for (const CoverCase& c : cases) {
    SCOPED_TRACE(c.name);
    Object* layer = Panel("Layer", canvas, {0, 0}, {1280, 720})->GetObject();
    // The layer fills the screen, so it must let the pointer through or it could take hits meant
    // for what lies behind it.
    layer->GetComponent<Image>()->raycastTarget = false;
    int presses = 0;
    Button* b = Make("Target", KeyCode::K, presses, {100, 100}, layer);
    c.arrange(*this, *b, layer);
    Frames(1);
    EXPECT_EQ(EventSystem::CanPress(*scene, *b), c.keyPresses);
    Tap(KeyCode::K);
    EXPECT_EQ(presses, c.keyPresses ? 1 : 0);
    // The pointer agrees: clicking the button's centre presses it exactly when it is not
    // covered there.
    presses = 0;
    // The centre lies right on the edge of the Left panel, at x 200, so the test asks what a
    // pointer would hit there and holds the click to that answer.
    const bool centreFree = EventSystem::HandlerAt(*scene, {200, 150}) == b;
    Click({200, 150});
    EXPECT_EQ(presses, centreFree ? 1 : 0);
    // This holds one way only: a free centre means the key works, but the key may also work
    // through another free part when the centre is covered.
    if (centreFree) {
      EXPECT_TRUE(c.keyPresses);
    }
    // The next case starts on an empty canvas; the frame lets the removal take effect before a new
    // layer is made.
    Scene::Destroy(layer);
    Frames(1);
  }
}

TEST_F(ButtonShortcutTest, AButtonOffAnyCanvasTakesNoKey) {
  int presses = 0;
  Object* o = scene->CreateObject("Loose");
  o->AddComponent<Button>()->onClick.Add([&] { ++presses; });
  o->AddComponent<ButtonShortcut>()->key = KeyCode::K;
  Frames(1);
  Tap(KeyCode::K);
  EXPECT_EQ(presses, 0) << "no pointer can press a button that is not on a shown canvas";
}

TEST_F(ButtonShortcutTest, OnlyTheTopmostDialogAnswersASharedKey) {
  // Two dialogs, each a shade and an OK button on Enter; the later one is drawn on top.
  int lowerOk = 0, upperOk = 0;
  // Each shade is left as a pointer target, and that is what shuts off the buttons below it.
  Object* lower = Panel("Lower", canvas, {0, 0}, {1280, 720})->GetObject();
  Button* lowerButton = Make("Lower OK", KeyCode::Return, lowerOk, {500, 300}, lower);
  Object* upper = Panel("Upper", canvas, {0, 0}, {1280, 720})->GetObject();
  // Upper closes itself while the key press is being handled. The lower button is uncovered at
  // that point and still must not take the same stroke.
  Make("Upper OK", KeyCode::Return, upperOk, {500, 300}, upper)->onClick.Add([upper] { upper->SetActive(false); });
  lowerButton->onClick.Add([lower] { lower->SetActive(false); });
  Frames(1);
  Tap(KeyCode::Return);
  EXPECT_EQ(upperOk, 1);
  EXPECT_EQ(lowerOk, 0) << "the dialog underneath must not answer while the upper one is open";
  Tap(KeyCode::Return);
  EXPECT_EQ(lowerOk, 1);
  EXPECT_EQ(upperOk, 1);
}

TEST_F(ButtonShortcutTest, ShiftTellsTabFromShiftTab) {
  int next = 0, previous = 0, any = 0;
  Make("Next", KeyCode::Tab, next, {100, 100})->GetObject()->GetComponent<ButtonShortcut>()->shift =
      ButtonShortcut::Shift::Without;
  Make("Previous", KeyCode::Tab, previous, {400, 100})->GetObject()->GetComponent<ButtonShortcut>()->shift =
      ButtonShortcut::Shift::With;
  // Its shift field is left at the default, which accepts the key with or without Shift.
  Make("Zoom", KeyCode::Equals, any, {700, 100});  // "+" is Shift and "=" on many keyboards
  Frames(1);
  const struct {
    KeyCode shift;
    KeyCode key;
    int next, previous, any;
  } cases[] = {
      {KeyCode::None, KeyCode::Tab, 1, 0, 0},        {KeyCode::LeftShift, KeyCode::Tab, 0, 1, 0},
      {KeyCode::RightShift, KeyCode::Tab, 0, 1, 0},  {KeyCode::None, KeyCode::Equals, 0, 0, 1},
      {KeyCode::LeftShift, KeyCode::Equals, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.shift) << " + " << static_cast<int>(c.key));
    next = previous = any = 0;
    // For rows without Shift this sets KeyCode::None, which must not count as a Shift key.
    Input::State().SetKey(c.shift, true);
    Tap(c.key);
    Input::State().SetKey(c.shift, false);
    EXPECT_EQ(next, c.next);
    EXPECT_EQ(previous, c.previous);
    EXPECT_EQ(any, c.any);
  }
  // Shift down, Tab down and up, Shift up, all within one frame: a quick Shift+Tab.
  next = previous = 0;
  // Both keys are up again before a frame runs, so comparing held keys from frame to frame would
  // miss the stroke. Shift also has to count as it stood when Tab went down, not as it stands at
  // the end.
  for (auto [key, down] : {std::pair{KeyCode::LeftShift, true}, std::pair{KeyCode::Tab, true},
                           std::pair{KeyCode::Tab, false}, std::pair{KeyCode::LeftShift, false}})
    Input::State().SetKey(key, down);
  // Over two frames the count must still be 1, so the stroke is not answered again in the second.
  Frames(2);
  EXPECT_EQ(previous, 1);
  EXPECT_EQ(next, 0);
}

TEST_F(ButtonShortcutTest, ControllerAOnAResumeButtonIsNotAlsoFire1) {
  int resumes = 0, fires = 0;
  // The game's poller: it watches every frame and polls every third one. Made first, it watches
  // the press before the button takes it, as the controller does.
  PolledButton fire1("Fire1");
  struct Poll : Component {
    SKY_COMPONENT(Poll)
    PolledButton* button = nullptr;
    int* fires = nullptr;
    int frame = 0;
    void Update() override {
      button->Watch();
      // The counter is tested first, so Poll is called only on each third update, while Watch
      // above runs on all of them.
      if (++frame % 3 == 0 && button->Poll()) ++*fires;
    }
  };
  auto* p = scene->CreateObject("Poller")->AddComponent<Poll>();
  p->button = &fire1;
  p->fires = &fires;
  Button* resume = Make("Resume", KeyCode::Return, resumes);
  ButtonShortcut* s = resume->GetObject()->GetComponent<ButtonShortcut>();
  s->useGamepad = true;
  s->gamepadButton = GamepadButton::A;
  resume->onClick.Add([resume] { resume->GetObject()->SetActive(false); });
  Frames(1);
  Input::State().SetGamepadButton(GamepadButton::A, true);
  // Any six frames in a row hold two polls, so a press left over for Fire1 would be found here.
  Frames(6);
  EXPECT_EQ(resumes, 1);
  EXPECT_EQ(fires, 0) << "held on after resuming, the same press deploys nothing";
  Input::State().SetGamepadButton(GamepadButton::A, false);
  // The release has to be seen before the button goes down again, or the second press would look
  // like the first one held on.
  Frames(3);
  Input::State().SetGamepadButton(GamepadButton::A, true);
  Frames(3);
  EXPECT_GE(fires, 1) << "a new press with the dialog gone is Fire1 again";
  EXPECT_EQ(resumes, 1);
}

// The controls hidden for the view: their keys still work, as long as no dialog is up and game
// time runs; a button hidden on its own stays hidden to its key.
TEST_F(ButtonShortcutTest, HiddenControlsStillAnswerTheirKeysButNotUnderADialog) {
  Object* controls = Panel("Controls", canvas, {0, 0}, {1280, 720})->GetObject();
  controls->GetComponent<Image>()->raycastTarget = false;
  Object* overlay = Panel("Overlay", canvas, {0, 0}, {10, 10})->GetObject();
  Object* dialog = Panel("Dialog", canvas, {0, 0}, {1280, 720})->GetObject();
  int next = 0, hide = 0, keep = 0;
  Make("Next", KeyCode::Tab, next, {100, 100}, controls);
  Make("Hide", KeyCode::H, hide, {400, 100}, controls);
  Object* keepButton = Make("Keep", KeyCode::S, keep, {700, 100}, controls)->GetObject();
  // On an object of its own, outside the controls, so it stays active when they are hidden.
  auto* keys = scene->CreateObject("Keys")->AddComponent<HiddenControlKeys>();
  keys->controls = controls;
  keys->hiddenView = overlay;
  keys->blockers = {dialog};
  // H is left out, so Hide works only while the controls are shown. Tab must also count once, not
  // twice, when they are shown, as the button then answers its own key.
  keys->keys = {KeyCode::Tab, KeyCode::S};
  Frames(1);
  struct Case {
    const char* name;
    bool controlsShown, overlayShown, dialogShown, keepShown;
    float timeScale;
    int next, hide, keep;
  };
  const std::vector<Case> cases = {
      {"controls shown: their own keys", true, false, false, true, 1.f, 1, 1, 1},
      {"hidden for the view", false, true, false, true, 1.f, 1, 0, 1},
      {"hidden, and Keep hidden on its own", false, true, false, false, 1.f, 1, 0, 0},
      {"hidden under a dialog", false, true, true, true, 1.f, 0, 0, 0},
      {"hidden while game time is held", false, true, false, true, 0.f, 0, 0, 0},
      {"hidden without the overlay (the start screen)", false, false, false, true, 1.f, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    controls->SetActive(c.controlsShown);
    overlay->SetActive(c.overlayShown);
    dialog->SetActive(c.dialogShown);
    keepButton->SetActive(c.keepShown);
    Time::SetTimeScale(c.timeScale);
    Frames(1);
    // Cleared after the frame that applies the new state, so that only the three taps below are
    // counted.
    next = hide = keep = 0;
    for (KeyCode k : {KeyCode::Tab, KeyCode::H, KeyCode::S}) Tap(k);
    EXPECT_EQ(next, c.next);
    EXPECT_EQ(hide, c.hide);
    EXPECT_EQ(keep, c.keep);
  }
  // The time scale is static and the last rows changed it. The checks above do not leave the test
  // when they fail, so this line is still reached.
  Time::SetTimeScale(1.f);
}

// A button named in the list keeps working hidden by whatever key it has; the others do not.
TEST_F(ButtonShortcutTest, HiddenControlsNamedByButtonKeepTheirOwnKeys) {
  Object* controls = Panel("Controls", canvas, {0, 0}, {1280, 720})->GetObject();
  controls->GetComponent<Image>()->raycastTarget = false;
  Object* overlay = Panel("Overlay", canvas, {0, 0}, {10, 10})->GetObject();
  int next = 0, hide = 0;
  Object* nextButton = Make("Next", KeyCode::Tab, next, {100, 100}, controls)->GetObject();
  Make("Hide", KeyCode::H, hide, {400, 100}, controls);
  auto* keys = scene->CreateObject("Keys")->AddComponent<HiddenControlKeys>();
  keys->controls = controls;
  keys->hiddenView = overlay;
  // Lists the button itself and no key, so a tap on Tab can work only through the shortcut that
  // Next carries.
  keys->buttons = {nextButton};
  Frames(1);
  controls->SetActive(false);
  Frames(1);
  for (KeyCode k : {KeyCode::Tab, KeyCode::H}) Tap(k);
  EXPECT_EQ(next, 1);
  EXPECT_EQ(hide, 0);
}

}  // namespace
}  // namespace sky
