/*
 * Checks how menus act on the global time scale: a modal one holds it at zero while shown and
 * gives the game its scale back on closing, a plain one leaves it alone. The modal kinds sit in a
 * table of name and factory, and the fixture turns a row into a panel with the component on it. A
 * test then sets a scale, calls ShowMenu and reads Time::TimeScale. That scale outlives a loop
 * pass, so the loops set it again before relying on it.
 */
#include <functional>
#include <string>
#include <vector>

#include "menus/MenuAbout.h"
#include "menus/MenuChaosParameters.h"
#include "menus/MenuGalaxySelection.h"
#include "menus/MenuGameControl.h"
#include "menus/MenuPause.h"
#include "platform/Time.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

struct ModalKind {
  const char* name;
  // AddComponent needs the concrete type at compile time, so each kind brings its own factory; the
  // base pointer it returns lets one test body drive all three.
  std::function<MenuUserInterface*(Object*)> add;
};

const std::vector<ModalKind> kModals = {
    {"about", [](Object* o) -> MenuUserInterface* { return o->AddComponent<MenuAbout>(); }},
    {"pause", [](Object* o) -> MenuUserInterface* { return o->AddComponent<MenuPause>(); }},
    {"chaos parameters", [](Object* o) -> MenuUserInterface* { return o->AddComponent<MenuChaosParameters>(); }},
};

class MenuModalTime : public test::SceneFixture {
 protected:
  MenuUserInterface* Menu(const ModalKind& kind, bool startShown) {
    Object* panel = scene->CreateObject(std::string(kind.name));
    MenuUserInterface* menu = kind.add(panel);
    // Setting the flag directly, not through ShowMenu, gives a panel that can be active although
    // no opening took place.
    panel->SetActive(startShown);
    return menu;
  }
};

TEST_F(MenuModalTime, ShowingHoldsTimeAtZeroAndHidingRestoresIt) {
  for (const ModalKind& kind : kModals) {
    SCOPED_TRACE(kind.name);
    // 0.75 is neither the held 0 nor the usual 1, so a menu that restored a fixed 1 would fail
    // here. It is exact in binary, which lets EXPECT_EQ compare it.
    Time::SetTimeScale(0.75f);
    MenuUserInterface* menu = Menu(kind, false);
    menu->ShowMenu(true);
    EXPECT_TRUE(menu->IsShown());
    EXPECT_EQ(Time::TimeScale(), 0.f);
    Frames(3);
    EXPECT_EQ(Time::TimeScale(), 0.f);
    menu->ShowMenu(false);
    EXPECT_FALSE(menu->IsShown());
    EXPECT_EQ(Time::TimeScale(), 0.75f);
  }
}

TEST_F(MenuModalTime, ShowingTwiceSavesOnce) {
  for (const ModalKind& kind : kModals) {
    SCOPED_TRACE(kind.name);
    Time::SetTimeScale(1.f);
    MenuUserInterface* menu = Menu(kind, false);
    menu->ShowMenu(true);
    menu->ShowMenu(true);  // would save its own 0 if it saved again
    // One hide undoes both shows: openings are not counted, so the scale goes 1, 0, 0 and straight
    // back to 1.
    menu->ShowMenu(false);
    EXPECT_EQ(Time::TimeScale(), 1.f);
  }
}

TEST_F(MenuModalTime, HidingAMenuThatWasNeverShownRestoresNothing) {
  for (const ModalKind& kind : kModals) {
    for (bool startShown : {false, true}) {
      SCOPED_TRACE(std::string(kind.name) + (startShown ? ", panel active in the scene" : ", panel hidden"));
      Time::SetTimeScale(0.25f);
      MenuUserInterface* menu = Menu(kind, startShown);
      // With startShown true the panel really goes from active to hidden, yet no opening saved a
      // scale. Restoring an unset value would replace the 0.25.
      menu->ShowMenu(false);
      EXPECT_FALSE(menu->IsShown());
      EXPECT_EQ(Time::TimeScale(), 0.25f);
    }
  }
}

TEST_F(MenuModalTime, NestedHoldersKeepTimeAtZeroUntilTheOuterOneCloses) {
  for (const ModalKind& outerKind : kModals) {
    for (const ModalKind& innerKind : kModals) {
      // Addresses tell the rows apart, which leaves six ordered pairs of the three kinds.
      if (&outerKind == &innerKind) continue;
      SCOPED_TRACE(std::string(outerKind.name) + " under " + innerKind.name);
      Time::SetTimeScale(1.f);
      MenuUserInterface* outer = Menu(outerKind, false);
      MenuUserInterface* inner = Menu(innerKind, false);
      outer->ShowMenu(true);
      inner->ShowMenu(true);  // saves the 0 the outer one set
      inner->ShowMenu(false);
      EXPECT_EQ(Time::TimeScale(), 0.f);
      outer->ShowMenu(false);
      EXPECT_EQ(Time::TimeScale(), 1.f);
    }
  }
}

// A picture (or an ad) that sets the game going again while a dialog is up: time stays held
// until the dialog closes, and then runs, whether the dialog opened before the picture held
// time or after.
TEST_F(MenuModalTime, AScaleSetWhileADialogIsUpWaitsForItToClose) {
  const struct {
    const char* name;
    bool heldFirst;  // the picture held time (0) before the dialog opened
  } orders[] = {{"dialog first", false}, {"picture first", true}};
  for (const ModalKind& kind : kModals) {
    for (const auto& order : orders) {
      SCOPED_TRACE(std::string(kind.name) + ", " + order.name);
      Time::SetTimeScale(1.f);
      MenuUserInterface* menu = Menu(kind, false);
      // Opened over a 0, the dialog must not bring that 0 back on closing, since the 1 written
      // meanwhile is newer.
      if (order.heldFirst) Time::SetTimeScale(0.f);
      menu->ShowMenu(true);
      if (!order.heldFirst) Time::SetTimeScale(0.f);
      // Reads stay at 0 although 1 was written: the write is kept for the closing. In the
      // dialog-first order two writes arrive, 0 then 1, and the later one counts.
      Time::SetTimeScale(1.f);  // the picture is written
      EXPECT_EQ(Time::TimeScale(), 0.f) << "the game does not run behind the dialog";
      Frames(2);
      menu->ShowMenu(false);
      EXPECT_EQ(Time::TimeScale(), 1.f) << "closing the dialog does not leave the game stopped";
    }
  }
}

TEST_F(MenuModalTime, EachOpeningSavesTheScaleOfThatMoment) {
  for (const ModalKind& kind : kModals) {
    SCOPED_TRACE(kind.name);
    // The same menu object serves both openings, since a scale left over from the first would show
    // as 1 in place of 0.5.
    MenuUserInterface* menu = Menu(kind, false);
    Time::SetTimeScale(1.f);
    menu->ShowMenu(true);
    menu->ShowMenu(false);
    Time::SetTimeScale(0.5f);
    menu->ShowMenu(true);
    menu->ShowMenu(false);
    EXPECT_EQ(Time::TimeScale(), 0.5f);
  }
}

TEST_F(MenuModalTime, IsShownReadsThePanelsOwnFlag) {
  Object* parent = scene->CreateObject("canvas");
  Object* panel = scene->CreateObject("about", parent);
  auto* menu = panel->AddComponent<MenuAbout>();
  // The parent goes inactive while the panel's own flag stays set, so IsShown must not follow the
  // state inherited from the hierarchy.
  parent->SetActive(false);
  EXPECT_TRUE(menu->IsShown());
  Time::SetTimeScale(1.f);
  menu->ShowMenu(true);  // already shown by its own flag: nothing to do
  EXPECT_EQ(Time::TimeScale(), 1.f);
}

class MenuPanels : public test::SceneFixture {};

TEST_F(MenuPanels, PlainMenusOnlyShowAndHideWithoutTouchingTime) {
  Object* a = scene->CreateObject("galaxies");
  Object* b = scene->CreateObject("controls");
  std::vector<MenuUserInterface*> menus = {a->AddComponent<MenuGalaxySelection>(), b->AddComponent<MenuGameControl>()};
  for (MenuUserInterface* menu : menus) {
    SCOPED_TRACE(std::string(menu->TypeName()));
    Time::SetTimeScale(1.f);
    // Hiding comes first so that the following show really changes the flag.
    menu->ShowMenu(false);
    EXPECT_FALSE(menu->IsShown());
    EXPECT_FALSE(menu->GetObject()->ActiveSelf());
    menu->ShowMenu(true);
    // A repeated show would expose a menu that toggles instead of setting.
    menu->ShowMenu(true);
    EXPECT_TRUE(menu->IsShown());
    EXPECT_EQ(Time::TimeScale(), 1.f);
  }
}

}  // namespace
}  // namespace sky
