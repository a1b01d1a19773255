/*
 * Checks the snapshot overlay, which shows a date line and the name of the body in focus with its
 * galaxy. Showing it fills the texts at once, each later frame refreshes them, and hiding it
 * freezes them. The date tests pin the static clock and zone offset, which the fixture releases
 * afterwards. The body tests use a real universe controller, and the overlay keeps its last line
 * when the controller, galaxy or focus is absent.
 */
#include <string>
#include <vector>

#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "menus/MenuSnapshot.h"
#include "platform/Clock.h"
#include "platform/ui/Text.h"
#include "support/GalaxyTestFixture.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

class MenuSnapshotTest : public test::SceneFixture {
 protected:
  MenuSnapshotTest() {
    panel = scene->CreateObject("snapshot");
    panel->SetActive(false);
    menu = panel->AddComponent<MenuSnapshot>();
    dateText = scene->CreateObject("DateTime", panel)->AddComponent<Text>();
    menu->txtDateTime = dateText;
  }
  ~MenuSnapshotTest() override {
    Clock::SetFixedUtc(std::nullopt);
    Clock::SetFixedOffsetHours(std::nullopt);
  }
  Object* panel = nullptr;
  MenuSnapshot* menu = nullptr;
  Text* dateText = nullptr;
};

// A UTC moment and a zone offset in hours, which may be fractional, with the line expected for the
// chosen setting.
struct DateCase {
  const char* name;
  DateTime utc;
  double offsetHours;
  bool useUTC;
  std::string expected;
};

TEST_F(MenuSnapshotTest, DateLines) {
  const DateTime may17{2020, 5, 17, 15, 4, 5};
  // Hours run from 1 to 12 with no morning or afternoon mark, so 15:04:05 reads 03:04:05 and 00:30
  // reads 12:30. The label cuts the offset to whole hours, but the time uses all of it: -3.5 shows
  // UTC-3, while 15:04:05 becomes 11:34:05. The date follows the shifted time, so 20:00 on 31
  // December at +9 falls on 1 January.
  const std::vector<DateCase> cases = {
      {"UTC afternoon on the 12-hour clock", may17, 0, true, "UTC 2020/05/17-03:04:05"},
      {"UTC ignores the zone", may17, -5, true, "UTC 2020/05/17-03:04:05"},
      {"00:30 reads hour 12", {2021, 1, 2, 0, 30, 0}, 0, true, "UTC 2021/01/02-12:30:00"},
      {"noon reads 12", {2021, 1, 2, 12, 0, 0}, 0, true, "UTC 2021/01/02-12:00:00"},
      {"west of UTC", may17, -5, false, "UTC-5 2020/05/17-10:04:05"},
      {"UTC itself has no sign", may17, 0, false, "UTC0 2020/05/17-03:04:05"},
      {"east of UTC", may17, 2, false, "UTC+2 2020/05/17-05:04:05"},
      {"half-hour zone east shows whole hours", may17, 5.5, false, "UTC+5 2020/05/17-08:34:05"},
      {"half-hour zone west truncates toward zero", may17, -3.5, false, "UTC-3 2020/05/17-11:34:05"},
      {"local date past midnight", {2020, 12, 31, 20, 0, 0}, 9, false, "UTC+9 2021/01/01-05:00:00"},
      {"local date before midnight", {2021, 1, 1, 3, 15, 59}, -10, false, "UTC-10 2020/12/31-05:15:59"},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.name);
    Clock::SetFixedUtc(c.utc);
    Clock::SetFixedOffsetHours(c.offsetHours);
    EXPECT_EQ(MenuSnapshot::FormatDateTime(c.useUTC), c.expected);
    menu->useUTC = c.useUTC;
    // DisplayInfo fills the text even though the panel is still hidden, so no frame is needed
    // between cases.
    menu->DisplayInfo();
    EXPECT_EQ(dateText->text, c.expected);
  }
}

TEST_F(MenuSnapshotTest, ShowingFillsTheTextsFirstAndLeavesTimeAlone) {
  Clock::SetFixedUtc(DateTime{2020, 5, 17, 15, 4, 5});
  // Half speed is neither paused nor normal, so an overlay that stopped or restarted time would
  // change it.
  Time::SetTimeScale(0.5f);
  menu->ShowMenu(true);
  EXPECT_TRUE(menu->IsShown());
  EXPECT_EQ(dateText->text, "UTC 2020/05/17-03:04:05");  // before any frame
  EXPECT_EQ(Time::TimeScale(), 0.5f);
  menu->ShowMenu(false);
  EXPECT_FALSE(menu->IsShown());
  EXPECT_EQ(Time::TimeScale(), 0.5f);
}

TEST_F(MenuSnapshotTest, RefreshesEveryFrameOnlyWhileShown) {
  Clock::SetFixedUtc(DateTime{2020, 5, 17, 15, 4, 5});
  menu->ShowMenu(true);
  Clock::SetFixedUtc(DateTime{2020, 5, 17, 15, 4, 6});
  Frames(1);
  EXPECT_EQ(dateText->text, "UTC 2020/05/17-03:04:06");
  Clock::SetFixedUtc(DateTime{2020, 5, 17, 15, 4, 7});
  Frames(1);
  EXPECT_EQ(dateText->text, "UTC 2020/05/17-03:04:07");

  // Switching the zone setting shows at once, even within the same second.
  menu->useUTC = false;
  Clock::SetFixedOffsetHours(-5.0);
  Frames(1);
  EXPECT_EQ(dateText->text, "UTC-5 2020/05/17-10:04:07");

  menu->ShowMenu(false);
  // The clock moves on while the overlay is hidden, and the old line must survive two frames.
  // Showing it again catches up at once: 16:00 at -5 reads 11:00.
  Clock::SetFixedUtc(DateTime{2020, 5, 17, 16, 0, 0});
  Frames(2);
  EXPECT_EQ(dateText->text, "UTC-5 2020/05/17-10:04:07");
  menu->ShowMenu(true);
  EXPECT_EQ(dateText->text, "UTC-5 2020/05/17-11:00:00");
}

TEST_F(MenuSnapshotTest, ShowingAShownOverlayDoesNothing) {
  Clock::SetFixedUtc(DateTime{2020, 5, 17, 15, 4, 5});
  menu->ShowMenu(true);
  // A marker that any refill would overwrite. No frame is run afterwards, because the regular
  // refresh would replace it as well.
  dateText->text = "kept";
  Clock::SetFixedUtc(DateTime{2020, 5, 17, 15, 9, 9});
  menu->ShowMenu(true);
  EXPECT_EQ(dateText->text, "kept");
}

TEST_F(MenuSnapshotTest, WorksWithoutWidgets) {
  menu->txtDateTime = nullptr;
  menu->ShowMenu(true);
  Frames(2);
  EXPECT_EQ(dateText->text, "");
}

// The body line, against a controller with a galaxy in the scene.
class MenuSnapshotBody : public test::GalaxyFixture {
 protected:
  MenuSnapshotBody() {
    universe = scene->CreateObject("Universe")->AddComponent<UniverseManager>();
    Object* panel = scene->CreateObject("snapshot");
    panel->SetActive(false);
    menu = panel->AddComponent<MenuSnapshot>();
    menu->universeManager = universe;
    bodyText = scene->CreateObject("Body", panel)->AddComponent<Text>();
    // A marker that shows whether the overlay has written to the text at all.
    bodyText->text = "before";
    menu->txtCelestialObject = bodyText;
    Frames(1);  // the controller's first frame: the start screen
  }
  // Builds a galaxy template and hands its manager to the controller, which has a body in focus as
  // soon as the call returns.
  void OpenGalaxy() {
    Object* tpl = MakeGalaxyTemplate("Milky Test");
    universe->ApplyGalaxyManager(tpl->GetComponent<GalaxyManager>());
  }
  UniverseManager* universe = nullptr;
  MenuSnapshot* menu = nullptr;
  Text* bodyText = nullptr;
};

TEST_F(MenuSnapshotBody, ShowsTheBodyInFocusAtItsGalaxy) {
  OpenGalaxy();
  ASSERT_NE(universe->GetCurrentCO(), nullptr);
  menu->ShowMenu(true);
  EXPECT_EQ(bodyText->text, "Sun @ Milky Test");
  // The name identifier, not the object's name, and followed every frame.
  universe->SetCurrentCO(3);
  Frames(1);
  EXPECT_EQ(bodyText->text, "Ares Prime @ Milky Test");
}

TEST_F(MenuSnapshotBody, KeepsTheLastLineWithoutAGalaxyOrFocus) {
  menu->ShowMenu(true);
  Frames(1);
  EXPECT_EQ(bodyText->text, "before");  // start screen: no galaxy

  OpenGalaxy();
  Frames(1);
  EXPECT_EQ(bodyText->text, "Sun @ Milky Test");
  // Returning to the start screen drops both galaxy and focus. The overlay skips its update and
  // does not blank the text.
  universe->SetStartupMenuStatus();  // galaxy gone, no focus
  Frames(2);
  EXPECT_EQ(bodyText->text, "Sun @ Milky Test");

  OpenGalaxy();
  // The overlay loses its controller before the focus moves to another body, so the unchanged line
  // shows that it no longer follows.
  menu->universeManager = nullptr;
  universe->SetCurrentCO(1);
  Frames(1);
  EXPECT_EQ(bodyText->text, "Sun @ Milky Test");
}

}  // namespace
}  // namespace sky
