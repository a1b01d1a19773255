/*
 * Feeds raw key, mouse, controller and on-screen button changes into an InputState and reads them
 * back, mostly through the static Input calls. Presses last across frames, while the down and up
 * edges last until EndFrame, so a test sets state, reads it and then ends the frame. The fixture
 * attaches its own state to Input for the length of a test and clears the log that some tests
 * inspect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/DevLog.h"
#include "platform/Input.h"

namespace sky {
namespace {

// What a virtual button reports in one frame.
struct Seen {
  bool held, down, up;
  bool operator==(const Seen&) const = default;
};
// Lets a failed comparison print the three flags by name.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "{held " << s.held << ", down " << s.down << ", up " << s.up << "}";
}

class InputButtons : public ::testing::Test {
 protected:
  InputButtons() {
    Input::SetState(&state);
    DevLog::Clear();
  }
  // Input is given a pointer to a member of this fixture, so it is detached before that member is
  // destroyed.
  ~InputButtons() override { Input::SetState(nullptr); }
  // All three answers are read before EndFrame, which clears the edges. Each call therefore stands
  // for one whole frame, and a second call shows what carries over.
  Seen Frame(std::string_view button) {
    Seen s{Input::GetButton(button), Input::GetButtonDown(button), Input::GetButtonUp(button)};
    state.EndFrame();
    return s;
  }
  InputState state;
};

// Each row presses one source and expects the same four frames: down, held, up, idle.
TEST_F(InputButtons, DefaultTableDrivesEachButtonFromEverySource) {
  struct Case {
    const char* button;
    std::function<void(InputState&, bool)> press;
  };
  const std::vector<Case> cases = {
      {"Fire1", [](InputState& s, bool d) { s.SetKey(KeyCode::Space, d); }},
      {"Fire1", [](InputState& s, bool d) { s.SetKey(KeyCode::LeftControl, d); }},
      {"Fire1", [](InputState& s, bool d) { s.SetGamepadButton(GamepadButton::A, d); }},
      {"Cancel", [](InputState& s, bool d) { s.SetKey(KeyCode::Escape, d); }},
      {"Cancel", [](InputState& s, bool d) { s.SetKey(KeyCode::Back, d); }},
      {"Cancel", [](InputState& s, bool d) { s.SetGamepadButton(GamepadButton::B, d); }},
      {"ScreenShot", [](InputState& s, bool d) { s.SetKey(KeyCode::F12, d); }},
      {"ScreenShot", [](InputState& s, bool d) { s.SetGamepadButton(GamepadButton::Back, d); }},
      {"Fire1", [](InputState& s, bool d) { s.SetVirtualButtonHeld("Fire1", d); }},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i) + " " + cases[i].button);
    // One state serves all rows, so what the previous source left behind is wiped first.
    state.Reset();
    cases[i].press(state, true);
    EXPECT_EQ(Frame(cases[i].button), (Seen{true, true, false}));
    EXPECT_EQ(Frame(cases[i].button), (Seen{true, false, false}));
    cases[i].press(state, false);
    EXPECT_EQ(Frame(cases[i].button), (Seen{false, false, true}));
    EXPECT_EQ(Frame(cases[i].button), (Seen{false, false, false}));
    // The other buttons never noticed.
    for (const char* other : {"Fire1", "Cancel", "ScreenShot"}) {
      if (std::string(other) != cases[i].button) {
        EXPECT_FALSE(Input::GetButton(other));
      }
    }
  }
}

TEST_F(InputButtons, PressAndReleaseWithinOneFrameStillCountsAsDownAndUp) {
  state.SetKey(KeyCode::Space, true);
  state.SetKey(KeyCode::Space, false);
  // Held is false because the key is already up when the frame is read, but both edges were
  // recorded as they happened, so a tap shorter than a frame is not lost.
  EXPECT_EQ(Frame("Fire1"), (Seen{false, true, true}));
  EXPECT_EQ(Frame("Fire1"), (Seen{false, false, false}));
}

// The edges belong to the button as a whole: down comes when its first source is pressed and up
// when its last one is released.
TEST_F(InputButtons, OverlappingSourcesMakeOnePressAndOneRelease) {
  state.SetKey(KeyCode::Space, true);
  EXPECT_EQ(Frame("Fire1"), (Seen{true, true, false}));
  state.SetGamepadButton(GamepadButton::A, true);  // second source joins: no new edge
  EXPECT_EQ(Frame("Fire1"), (Seen{true, false, false}));
  state.SetKey(KeyCode::Space, false);  // one source still holds it
  EXPECT_EQ(Frame("Fire1"), (Seen{true, false, false}));
  state.SetGamepadButton(GamepadButton::A, false);
  EXPECT_EQ(Frame("Fire1"), (Seen{false, false, true}));
}

TEST_F(InputButtons, OnScreenButtonCanHoldANameTheTableDoesNotKnow) {
  state.SetVirtualButtonHeld("Boost", true);
  EXPECT_EQ(Frame("Boost"), (Seen{true, true, false}));
  EXPECT_EQ(Frame("Boost"), (Seen{true, false, false}));
  state.SetVirtualButtonHeld("Boost", false);
  EXPECT_EQ(Frame("Boost"), (Seen{false, false, true}));
  // Setting the button from the screen is enough to make its name known, even after it is
  // released, so no unknown-button line is written.
  EXPECT_FALSE(DevLog::Contains("Boost"));
}

TEST_F(InputButtons, UnknownButtonIsFalseAndLoggedOnce) {
  // The two frames ask for the name six times in all, three calls each, yet the log may hold a
  // single line about it.
  EXPECT_EQ(Frame("Jump"), (Seen{false, false, false}));
  EXPECT_EQ(Frame("Jump"), (Seen{false, false, false}));
  auto lines = DevLog::Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("'Jump'") != std::string::npos; }),
            1);
}

TEST_F(InputButtons, ReplacedBindingTakesEffect) {
  InputSettings s = InputSettings::Defaults();
  // Set replaces the whole entry of that name. Space and the controller button no longer drive it,
  // which the check with Space held confirms.
  s.Set({"Fire1", {KeyCode::Return}, {}});
  state.SetSettings(s);
  state.SetKey(KeyCode::Space, true);
  EXPECT_FALSE(Input::GetButton("Fire1"));
  state.SetKey(KeyCode::Return, true);
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
}

TEST_F(InputButtons, KeysAndMouseButtonsHaveTheirOwnEdges) {
  state.SetMouseButton(0, true);
  state.SetKey(KeyCode::A, true);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(1));
  // Looking a key up by its name reaches the same state as the enum value does.
  EXPECT_TRUE(Input::GetKey("a"));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  state.EndFrame();
  // EndFrame clears the edge but not the press, so the button still reads as held until it is
  // released.
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  state.SetMouseButton(0, false);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // Out-of-range buttons and unknown key names are refused quietly or with a line.
  state.SetMouseButton(9, true);
  EXPECT_FALSE(Input::GetMouseButton(9));
  EXPECT_FALSE(Input::GetKey("hyperspace"));
  EXPECT_TRUE(DevLog::Contains("hyperspace"));
}

// A press that pressed a widget is used up: it no longer feeds its key or any virtual button,
// however long it is held, and the next press is a fresh one.
TEST_F(InputButtons, AConsumedPressReadsAsUpUntilTheNextPress) {
  struct Case {
    const char* name;
    std::function<void(InputState&)> press, release, consume;
    const char* button;
  };
  const std::vector<Case> cases = {
      {"a key", [](InputState& s) { s.SetKey(KeyCode::Escape, true); },
       [](InputState& s) { s.SetKey(KeyCode::Escape, false); }, [](InputState& s) { s.Consume(KeyCode::Escape); },
       "Cancel"},
      {"a controller button", [](InputState& s) { s.SetGamepadButton(GamepadButton::A, true); },
       [](InputState& s) { s.SetGamepadButton(GamepadButton::A, false); },
       [](InputState& s) { s.Consume(GamepadButton::A); }, "Fire1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state.Reset();
    c.press(state);
    c.consume(state);
    EXPECT_EQ(Frame(c.button), (Seen{false, false, false})) << "consumed in the frame it went down";
    // The mark outlives EndFrame, so code that asks in a later frame can still tell that the press
    // was used up.
    EXPECT_TRUE(state.ButtonPressConsumed(c.button));
    EXPECT_EQ(Frame(c.button), (Seen{false, false, false})) << "still held, still used up";
    c.release(state);
    // The release of a consumed press gives no up edge either, so a button never seen going down
    // is not seen coming up.
    EXPECT_EQ(Frame(c.button), (Seen{false, false, false}));
    EXPECT_TRUE(state.ButtonPressConsumed(c.button)) << "a released press stays used up";
    c.press(state);
    EXPECT_FALSE(state.ButtonPressConsumed(c.button));
    EXPECT_EQ(Frame(c.button), (Seen{true, true, false})) << "the next press is a new one";
  }
  EXPECT_FALSE(state.GetKeyDown(KeyCode::Escape));
}

TEST_F(InputButtons, TheLatestPressOfAButtonsSourcesDecidesWhetherItWasUsedUp) {
  state.SetKey(KeyCode::Space, true);
  state.Consume(KeyCode::Space);
  // Space is still down and used up at this point. The controller press came later, so it alone
  // decides the answer and the button reads as held.
  state.SetGamepadButton(GamepadButton::A, true);  // a second source, pressed later
  EXPECT_FALSE(state.ButtonPressConsumed("Fire1"));
  EXPECT_TRUE(Frame("Fire1").held);
  state.Consume(GamepadButton::A);
  // Now the latest press is consumed too. Both sources are physically down, yet the button reads
  // as up.
  EXPECT_TRUE(state.ButtonPressConsumed("Fire1"));
  EXPECT_FALSE(Frame("Fire1").held);
  state.Consume(KeyCode::Tab);  // never pressed: nothing to use up
  EXPECT_FALSE(state.GetKey(KeyCode::Tab));
  // Consuming a key that was up must leave no mark behind, or this first real press would be
  // swallowed.
  state.SetKey(KeyCode::Tab, true);
  EXPECT_TRUE(state.GetKeyDown(KeyCode::Tab));
}

TEST_F(InputButtons, EnterWithAltHeldIsTheFullScreenChordAndPressesNothing) {
  // The row with KeyCode::None is the control: with no Alt held, Enter must be seen as usual.
  const struct {
    KeyCode alt;
    bool enterSeen;
  } cases[] = {{KeyCode::None, true}, {KeyCode::LeftAlt, false}, {KeyCode::RightAlt, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alt));
    state.Reset();
    // Alt goes down before Enter because the decision is made when Enter is pressed and then stays
    // with that press, as the check after Alt is released shows.
    state.SetKey(c.alt, true);
    state.SetKey(KeyCode::Return, true);
    EXPECT_EQ(state.GetKeyDown(KeyCode::Return), c.enterSeen);
    EXPECT_EQ(state.GetKey(KeyCode::Return), c.enterSeen);
    state.EndFrame();
    // Alt let go while Enter stays down: still the chord's press.
    state.SetKey(c.alt, false);
    EXPECT_EQ(state.GetKey(KeyCode::Return), c.enterSeen);
  }
}

// The round trip works only if every key has a name of its own, since two keys sharing one would
// both map back to the same code. A key added before Count without a name is caught here too.
TEST(InputKeyNames, NamesRoundTrip) {
  for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
    auto key = static_cast<KeyCode>(k);
    SCOPED_TRACE(k);
    EXPECT_EQ(KeyCodeFromName(KeyName(key)), key);
  }
  EXPECT_EQ(KeyCodeFromName("Left Ctrl"), KeyCode::LeftControl);
  EXPECT_EQ(KeyCodeFromName("F12"), KeyCode::F12);
  // A name that matches no key gives KeyCode::None instead of a nearby key.
  EXPECT_EQ(KeyCodeFromName("f13"), KeyCode::None);
  // Keys and controller buttons both have a "Back", so each kind needs its own lookup.
  EXPECT_EQ(GamepadButtonFromName("Back"), GamepadButton::Back);
}

}  // namespace
}  // namespace sky
