/*
 * Checks the two enlarged code buttons of the pause menu, which are switched independently by
 * number or by their own methods. They start hidden, and closing the menu hides them again so that
 * it reopens uncovered. Opening the menu also stops game time, and closing it restarts time.
 */
#include <utility>

#include "menus/MenuPause.h"
#include "platform/Object.h"
#include "platform/ui/Button.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

class MenuPauseCodes : public test::SceneFixture {
 protected:
  MenuPauseCodes() {
    Object* panel = scene->CreateObject("pause");
    menu = panel->AddComponent<MenuPause>();
    large1 = scene->CreateObject("QR1 large", panel)->AddComponent<Button>();
    large2 = scene->CreateObject("QR2 large", panel)->AddComponent<Button>();
    menu->btnQRCode01Large = large1;
    menu->btnQRCode02Large = large2;
    // The first frame hides the enlarged buttons, so both must be assigned before it runs.
    Frames(1);
  }
  std::pair<bool, bool> Shown() const { return {large1->GetObject()->ActiveSelf(), large2->GetObject()->ActiveSelf()}; }
  MenuPause* menu = nullptr;
  Button* large1 = nullptr;
  Button* large2 = nullptr;
};

TEST_F(MenuPauseCodes, EnlargedCodesStartHiddenAndShowOneByOne) {
  EXPECT_EQ(Shown(), std::make_pair(false, false));
  menu->ShowQRCode01Large(true);
  EXPECT_EQ(Shown(), std::make_pair(true, false));
  menu->ShowQRCode02Large(true);
  EXPECT_EQ(Shown(), std::make_pair(true, true));
  menu->ShowQRCode01Large(false);
  EXPECT_EQ(Shown(), std::make_pair(false, true));
  menu->ShowQRCodeLarge(2, false);
  EXPECT_EQ(Shown(), std::make_pair(false, false));
}

TEST_F(MenuPauseCodes, ClosingTheMenuShrinksTheEnlargedCodes) {
  menu->ShowMenu(false);
  menu->ShowMenu(true);
  menu->ShowQRCode01Large(true);
  menu->ShowQRCode02Large(true);
  menu->ShowMenu(false);
  EXPECT_EQ(Shown(), std::make_pair(false, false));
  menu->ShowMenu(true);
  EXPECT_EQ(Shown(), std::make_pair(false, false)) << "the menu opens again uncovered";
  // Opening sets the time scale to 0 and closing returns it to 1, so each opening has to be paired
  // with a closing.
  EXPECT_EQ(Time::TimeScale(), 0.f);
  menu->ShowMenu(false);
  EXPECT_EQ(Time::TimeScale(), 1.f);
}

TEST_F(MenuPauseCodes, OtherIndicesChangeNothing) {
  // One code is shown and the other hidden, so a stray index that switched either of them on or
  // off would be noticed.
  menu->ShowQRCodeLarge(1, true);
  for (int idx : {0, 3, -1, 12}) {
    SCOPED_TRACE(idx);
    menu->ShowQRCodeLarge(idx, false);
    EXPECT_EQ(Shown(), std::make_pair(true, false));
    menu->ShowQRCodeLarge(idx, true);
    EXPECT_EQ(Shown(), std::make_pair(true, false));
  }
}

TEST_F(MenuPauseCodes, AMissingCodeButtonIsSkipped) {
  // Destroy takes effect only as a frame passes. After it the menu's link to the second button is
  // empty, and the first button must still respond.
  Scene::Destroy(large2->GetObject());
  Frames(1);
  menu->ShowQRCode02Large(true);
  menu->ShowQRCode01Large(true);
  EXPECT_TRUE(large1->GetObject()->ActiveSelf());

  Object* bare = scene->CreateObject("bare pause");
  auto* other = bare->AddComponent<MenuPause>();
  Frames(1);
  other->ShowQRCodeLarge(1, true);
  EXPECT_TRUE(other->IsShown());
}

}  // namespace
}  // namespace sky
