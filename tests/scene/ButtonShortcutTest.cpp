#include <gtest/gtest.h>

#include "platform/Input.h"
#include "platform/InputSystem.h"
#include "platform/ui/Button.h"
#include "scene/ButtonShortcut.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

class ButtonShortcutTest : public test::SceneFixture {
 protected:
  ButtonShortcutTest() {
    Input::State().Reset();
    scene->AddSystem(&input);
  }
  ~ButtonShortcutTest() override { Input::State().Reset(); }
  Button* Make(const char* name, KeyCode key, int& presses) {
    Object* o = scene->CreateObject(name);
    auto* b = o->AddComponent<Button>();
    b->onClick.Add([&presses] { ++presses; });
    o->AddComponent<ButtonShortcut>()->key = key;
    return b;
  }
  InputSystem input;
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
  hideButton->SetInteractable(false);
  Input::State().SetKey(KeyCode::H, false);
  Frames(1);
  Input::State().SetKey(KeyCode::H, true);
  Frames(1);
  EXPECT_EQ(hide, 1) << "a button that cannot be used ignores its key";
}

}  // namespace
}  // namespace sky
