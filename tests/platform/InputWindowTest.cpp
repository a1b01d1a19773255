/*
 * Sends hand-made SDL events through a real window and checks how they arrive in Input. Push
 * queues an event and pumps the window at once, so its effect can be read on the next line, and
 * the fixture's InputState gathers it until EndFrame. The tests follow coordinates, wheel
 * direction, keys bound to virtual buttons, and a mode that keeps device events out. Without a
 * display they are skipped.
 */
#include <SDL.h>

#include "platform/Input.h"
#include "platform/Screen.h"
#include "support/RenderTestWindow.h"

namespace sky {
namespace {

// SDL reports window points from the top-left; the game wants pixels from the bottom-left.
class InputWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    gw = test::RenderTestWindow::Get();
    // The skip leaves SetUp and the test body does not run, but TearDown still does, so it must
    // not use gw.
    if (!gw) GTEST_SKIP() << "no display";
    Input::SetState(&state);
    gw->window->PumpEvents();  // drop whatever the display sent on its own
    // Pumping writes into the installed state, so the wipe has to come after it.
    state.Reset();
  }
  void TearDown() override { Input::SetState(nullptr); }
  void Push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    // SDL_PushEvent returns 1 only when the event was queued, not filtered out or failed. A failed
    // ASSERT leaves Push alone; the calling test goes on.
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    gw->window->PumpEvents();
  }
  test::RenderTestWindow* gw = nullptr;
  InputState state;
};

TEST_F(InputWindow, MouseAndTouchArriveInScreenPixelsFromTheBottomLeft) {
  ASSERT_EQ(Screen::Width(), test::RenderTestWindow::kWidth);
  ASSERT_EQ(Screen::Height(), test::RenderTestWindow::kHeight);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.x = 10;
  e.button.y = 20;
  Push(e);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::MousePosition(), Vec2(10, 240 - 20));

  e = {};
  e.type = SDL_FINGERDOWN;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = 5;
  e.tfinger.x = 0.25f;
  e.tfinger.y = 0.75f;  // near the bottom
  Push(e);
  ASSERT_EQ(Input::TouchCount(), 1);
  // SDL gives finger positions as fractions of the window: 0.25 x 320 = 80, and from the bottom (1
  // - 0.75) x 240 = 60.
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(80, 60));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  state.EndFrame();
  // The event keeps its finger id and y from the press, so this moves the same finger sideways:
  // 0.5 x 320 - 80 = 80.
  e.type = SDL_FINGERMOTION;
  e.tfinger.x = 0.5f;
  Push(e);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(80, 0));
}

TEST_F(InputWindow, WheelNotchesAddUpOverAFrameInTheHandsDirection) {
  struct Case {
    const char* name;
    float y;
    std::uint32_t direction;
    float expected;
  };
  const Case cases[] = {
      {"away from the player", 1.f, SDL_MOUSEWHEEL_NORMAL, 1.f},
      {"towards the player", -1.f, SDL_MOUSEWHEEL_NORMAL, -1.f},
      {"a flipped (natural) wheel", 1.f, SDL_MOUSEWHEEL_FLIPPED, -1.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // Newer SDL versions carry the notches as a float too; both fields are filled so that they
    // agree.
    e.wheel.y = static_cast<Sint32>(c.y);
#if SDL_VERSION_ATLEAST(2, 0, 18)
    e.wheel.preciseY = c.y;
#endif
    e.wheel.direction = c.direction;
    // Two equal events in one frame must sum: a flipped wheel gives -1 twice, so -2.
    Push(e);
    Push(e);
    EXPECT_EQ(Input::MouseScrollDelta().y, 2.f * c.expected);
    state.EndFrame();
    EXPECT_EQ(Input::MouseScrollDelta(), Vec2(0.f));
  }
}

TEST_F(InputWindow, KeysReachTheVirtualButtonsAndFocusLossReleasesThem) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = SDL_SCANCODE_SPACE;
  Push(e);
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  e.key.repeat = 1;  // auto-repeat is not a new press
  // Closes the frame of the first press; otherwise its own GetButtonDown would still be true
  // below.
  state.EndFrame();
  Push(e);
  EXPECT_FALSE(Input::GetButtonDown("Fire1"));
  EXPECT_TRUE(Input::GetButton("Fire1"));
  e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // No key-up is sent: losing focus alone must let go of the button and report the release.
  Push(e);
  EXPECT_FALSE(Input::GetButton("Fire1"));
  EXPECT_TRUE(Input::GetButtonUp("Fire1"));
}

// A scripted run in a window holds what the script pressed however the display's own pointer,
// keys and focus come and go (windows of other runs appearing under the pointer).
TEST_F(InputWindow, AScriptedRunIgnoresTheDisplaysOwnInput) {
  gw->window->SetDeviceInputIgnored(true);
  state.SetVirtualButtonHeld("Cancel", true);
  state.SetMousePosition({10.f, 20.f});
  state.SetMouseButton(0, true);
  SDL_Event events[4]{};
  events[0].type = SDL_WINDOWEVENT;
  events[0].window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  events[1].type = SDL_MOUSEMOTION;
  events[1].motion.x = 300;
  events[1].motion.y = 200;
  events[2].type = SDL_MOUSEBUTTONUP;
  events[2].button.button = SDL_BUTTON_LEFT;
  events[3].type = SDL_KEYDOWN;
  events[3].key.state = SDL_PRESSED;
  events[3].key.keysym.scancode = SDL_SCANCODE_SPACE;
  // Each event would upset one check below if let through: the held button, the pointer, the mouse
  // button, and Fire1 by way of space.
  for (const SDL_Event& e : events) Push(e);
  // The fixture does not own the window and TearDown leaves this flag alone, so it is put back
  // here.
  gw->window->SetDeviceInputIgnored(false);
  EXPECT_TRUE(Input::GetButton("Cancel"));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::MousePosition().x, 10.f);
  EXPECT_EQ(Input::MousePosition().y, 20.f);
  EXPECT_FALSE(Input::GetButton("Fire1"));
}

}  // namespace
}  // namespace sky
