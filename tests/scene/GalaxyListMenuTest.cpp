/*
 * Drives the start screen's list of star systems through the real main scene, with key presses,
 * window sizes and files in a player folder of its own. A test puts files in place, calls Start to
 * build the scene, then presses keys or resizes the window and lets frames pass before it looks at
 * captions, pages or the galaxy on show. The last two tests compare screen rectangles to make sure
 * that controls, the skipped-file line and the banner do not cover one another. Window size, input
 * state and the data path are global, so the fixture sets them at the start and cleans up input
 * and path afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/GalaxyManager.h"  // UniverseManager.h needs it complete
#include "core/UniverseManager.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/InputSystem.h"
#include "platform/Object.h"
#include "platform/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "scene/GalaxyListMenu.h"
#include "scene/MainScene.h"
#include "support/SceneFixture.h"
#include "support/TempDir.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

// The main scene's start screen over a player folder of the test's own.
class GalaxyListMenuTest : public test::SceneFixture {
 protected:
  // Prepares the folder and the global state but does not build the scene, so that a test can
  // still add files or change the window size before Start.
  GalaxyListMenuTest() : dir(test::UniqueTempDir("skyloom-list")) {
    Application::SetPersistentDataPath(dir.string());
    fs::create_directories(dir / "galaxies");
    Screen::SetSize(1280, 720);
    Input::State().Reset();
    EventSystem::Reset();
    scene->AddSystem(&input);
    scene->AddSystem(&ui);
  }
  ~GalaxyListMenuTest() override {
    // The scene was given the addresses of input and ui. These members are destroyed before the
    // base class lets go of its scene, so the scene must be torn down here, while both still
    // exist.
    scene.reset();
    Input::State().Reset();
    Application::SetPersistentDataPath("");
    fs::remove_all(dir);
  }
  // The ASSERT checks leave only this function, not the test that called it. Files added before
  // this call are in the list at once; later ones need a reload.
  void Start() {
    um = MainScene::Build(*scene, SceneSettings{});
    ASSERT_NE(um, nullptr);
    list = scene->Find("Galaxy List Menu")->GetComponent<GalaxyListMenu>();
    ASSERT_NE(list, nullptr);
    Frames(2);
  }
  // Writes a system with just a host. The name goes into the JSON as it is, so it must not contain
  // quotes or backslashes.
  void Add(const std::string& file, const std::string& name) {
    std::ofstream(dir / "galaxies" / file) << R"({"name": ")" + name + R"(", "bodies": [{"name": "Star of )" + name +
                                                  R"(", "mass": 10, "diameter": 50}]})";
  }
  // Holds the key for one frame and releases it for the next, so that pressing the same key twice
  // counts as two presses.
  void Press(KeyCode key) {
    Input::State().SetKey(key, true);
    Frames(1);
    Input::State().SetKey(key, false);
    Frames(1);
  }
  // The captions of the buttons on show, top to bottom.
  std::vector<std::string> Shown() const {
    std::vector<std::string> captions;
    // slots and slotCaptions run in parallel: the same index is one button and its text. Slots
    // that the current page or window size hides are not active and drop out.
    for (std::size_t i = 0; i < list->slots.size(); ++i)
      if (list->slots[i]->GetObject()->ActiveInHierarchy()) captions.push_back(list->slotCaptions[i]->text);
    return captions;
  }

  InputSystem input;
  UiSystem ui;
  fs::path dir;
  UniverseManager* um = nullptr;
  GalaxyListMenu* list = nullptr;
};

TEST_F(GalaxyListMenuTest, F5ReadsTheFolderAgain) {
  Start();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"[1]  Sol", "[2]  Twin Suns", "[3]  Moon Swarm"}));
  Add("new.json", "Brand New");
  // Frames pass without F5, so a list that watched the folder would already show the new file.
  Frames(2);
  EXPECT_EQ(Shown().size(), 3u) << "files are read on reload, not every frame";
  Press(KeyCode::F5);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"[1]  Sol", "[2]  Twin Suns", "[3]  Moon Swarm", "[4]  Brand New"}));
  fs::remove(dir / "galaxies" / "new.json");
  Press(KeyCode::F5);
  EXPECT_EQ(Shown().size(), 3u) << "a file taken away is gone after a reload";
}

TEST_F(GalaxyListMenuTest, PagesHoldNineAndKeysPressOnlyThePageOnShow) {
  // Eight player systems and the three shipped ones make 11, which at nine a page gives two pages:
  // Sol to System 5 on the first, System 6 and 7 on the second.
  for (int i = 0; i < 8; ++i) Add("s" + std::to_string(i) + ".json", "System " + std::to_string(i));
  Start();
  ASSERT_EQ(list->Entries().size(), 11u);
  EXPECT_EQ(list->PageCount(), 2);
  EXPECT_EQ(Shown().size(), 9u);
  Object* pager = scene->Find("Interface/Galaxy Selection Menu/Galaxy List/Galaxy Pager");
  ASSERT_NE(pager, nullptr);
  EXPECT_TRUE(pager->ActiveSelf());

  Press(KeyCode::PageDown);
  EXPECT_EQ(list->Page(), 1);
  // Captions count from 1 on each page, so the number is the key to press and not the place in the
  // whole list.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"[1]  System 6", "[2]  System 7"}));
  // Key 3 names no button on this page: nothing happens.
  Press(KeyCode::Alpha3);
  EXPECT_EQ(um->GetCurrentGalaxyManager(), nullptr);
  // Key 2 on the second page means entry 9 + 1 = 10 counting from 0, which is System 7.
  Press(KeyCode::Alpha2);
  ASSERT_NE(um->GetCurrentGalaxyManager(), nullptr);
  EXPECT_EQ(um->GetCurrentGalaxyManager()->IDName, "System 7");
}

// A short window shows five systems a page; the first system on show stays on show when the
// window grows, and a key past the short page's rows presses nothing.
TEST_F(GalaxyListMenuTest, AShortWindowShowsFiveAPageAndAGrownOneNine) {
  for (int i = 0; i < 8; ++i) Add("s" + std::to_string(i) + ".json", "System " + std::to_string(i));
  // Has to come before Start, so that the list is laid out for the short window from its first
  // frame. At five a page, 11 systems need three pages.
  Screen::SetSize(640, 480);
  Start();
  EXPECT_EQ(Shown().size(), 5u);
  EXPECT_EQ(list->PageCount(), 3);
  Press(KeyCode::PageDown);
  // The second page holds entries 5 to 9. With the three shipped systems in front, entry 5 is
  // System 2.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"[1]  System 2", "[2]  System 3", "[3]  System 4", "[4]  System 5",
                                               "[5]  System 6"}));
  // An eleventh system exists, but this page has only five rows, so the key must not reach past
  // them.
  Press(KeyCode::Alpha6);
  EXPECT_EQ(um->GetCurrentGalaxyManager(), nullptr);

  Screen::SetSize(1280, 720);
  Frames(2);
  EXPECT_EQ(list->PageCount(), 2);
  // The first system on show was entry 5. At nine a page it falls on page 5 / 9 = 0, so the view
  // moves back to the first page.
  EXPECT_EQ(list->Page(), 0);
  EXPECT_EQ(Shown().size(), 9u);
  Press(KeyCode::Alpha6);
  ASSERT_NE(um->GetCurrentGalaxyManager(), nullptr);
  // Key 6 now has a row: entry 5 of the first page, the same System 2 that headed the short page.
  EXPECT_EQ(um->GetCurrentGalaxyManager()->IDName, "System 2");
}

TEST_F(GalaxyListMenuTest, ABadFileIsNamedOnTheStartScreenAndTheRestStillLoad) {
  Add("good.json", "Good One");
  std::ofstream(dir / "galaxies" / "bad.json")
      << R"({"name": "Bad", "bodies": [{"name": "S", "mass": -1, "diameter": 1}]})";
  Start();
  // Three shipped systems and the good file; the bad one takes no place in the list.
  EXPECT_EQ(list->Entries().size(), 4u);
  auto* problems = scene->Find("Interface/Galaxy Selection Menu/Galaxy Problems Text")->GetComponent<Text>();
  EXPECT_EQ(problems->text, "Star system file 'bad.json' skipped: bodies[0].mass: must be in (0, 1e+12], got -1.0");
  // Four systems fit on one page, so there is nothing to turn.
  EXPECT_FALSE(scene->Find("Interface/Galaxy Selection Menu/Galaxy List/Galaxy Pager")->ActiveSelf());
}

// Keep System shows over the game's own controls only while a random system is on show; it must
// not cover any of them, nor be covered by the banner, at the usual landscape sizes.
TEST_F(GalaxyListMenuTest, KeepSystemCoversNoOtherControl) {
  const struct { int width, height; } sizes[] = {{1280, 720}, {1920, 1080}, {2560, 1080}};
  Start();
  Press(KeyCode::Alpha0);
  ASSERT_NE(um->GetCurrentGalaxyManager(), nullptr);
  Object* control = scene->Find("Interface/Game Control Menu");
  ASSERT_NE(control, nullptr);
  Object* keep = list->keepButton.Get();
  ASSERT_NE(keep, nullptr);
  ASSERT_TRUE(keep->ActiveInHierarchy());
  // Takes corner 0 as the low corner and corner 2 as the opposite one, which is right for boxes
  // that are not rotated. The object must have a RectTransform.
  auto screenRect = [](Object* o) {
    Vec3 c[4];
    o->GetComponent<RectTransform>()->GetWorldCorners(c);
    return Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
  };
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    Screen::SetSize(size.width, size.height);
    // The frames let the layout follow the new window size before any rectangle is read.
    Frames(2);
    const Rect k = screenRect(keep);
    std::vector<Object*> others;
    // Everything with an Image below the game's controls counts as something that must not be
    // covered. The banner hangs under another root, so this search cannot find it and it is added
    // by hand.
    for (Image* image : control->GetComponentsInChildren<Image>()) others.push_back(image->GetObject());
    // The game's banner is drawn over every menu.
    Object* banner = scene->Find("Ads/Ad Banner");
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->ActiveInHierarchy());
    others.push_back(banner);
    for (Object* other : others) {
      // The button itself, its children and the panels that contain it overlap it by design.
      if (other == keep || other->IsChildOf(keep) || keep->IsChildOf(other)) continue;
      const Rect o = screenRect(other);
      // Two boxes overlap when they do so on both axes. The comparisons are strict, so boxes that
      // only touch pass: one ending at x = 100 and one starting at 100 share no area.
      const bool overlaps = k.xMin() < o.xMax() && o.xMin() < k.xMax() && k.yMin() < o.yMax() && o.yMin() < k.yMax();
      EXPECT_FALSE(overlaps) << "Keep System covers " << other->name;
    }
  }
}

// The line naming a skipped file sits on the start screen with a full page of systems and the
// pager on show; it must cover none of them, and its text must fit its box. The banner over the
// start screen hides none of it.
TEST_F(GalaxyListMenuTest, TheSkippedFileLineCoversNoControlOfTheStartScreen) {
  // Eleven good systems fill the first page and bring up the pager, which is the most crowded
  // state of this screen. The bad file written next makes the line appear.
  for (int i = 0; i < 8; ++i) Add("s" + std::to_string(i) + ".json", "System " + std::to_string(i));
  std::ofstream(dir / "galaxies" / "bad.json")
      << R"({"name": "Bad", "bodies": [{"name": "S", "mass": -1, "diameter": 1}]})";
  Start();
  ASSERT_EQ(list->PageCount(), 2);
  Object* start = scene->Find("Interface/Galaxy Selection Menu");
  ASSERT_NE(start, nullptr);
  Text* problems = list->txtProblems.Get();
  ASSERT_NE(problems, nullptr);
  ASSERT_FALSE(problems->text.empty());
  auto screenRect = [](Object* o) {
    Vec3 c[4];
    o->GetComponent<RectTransform>()->GetWorldCorners(c);
    return Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
  };
  const struct { int width, height; } sizes[] = {{1280, 720}, {1920, 1080}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    Screen::SetSize(size.width, size.height);
    Frames(2);
    const Rect p = screenRect(problems->GetObject());
    // Compares the height the text needs with the height of its box at this window size, since a
    // wrapped line can need more room in one size than in another.
    EXPECT_LE(problems->PreferredHeight(), problems->GetObject()->GetComponent<RectTransform>()->Height())
        << "the line is cut off";
    std::vector<Object*> others;
    // The plate behind the line is left out because it is meant to lie under the text.
    for (Image* image : start->GetComponentsInChildren<Image>())
      if (image->GetObject()->name != "Galaxy Problems Text Plate") others.push_back(image->GetObject());  // its own
    // Named separately because the search above collects only objects with an Image.
    others.push_back(scene->Find("Interface/Galaxy Selection Menu/Version Text"));
    for (Object* other : others) {
      // Find may come back with nothing for the version text, and screenRect would then
      // dereference a null pointer.
      ASSERT_NE(other, nullptr);
      const Rect o = screenRect(other);
      const bool overlaps = p.xMin() < o.xMax() && o.xMin() < p.xMax() && p.yMin() < o.yMax() && o.yMin() < p.yMax();
      EXPECT_FALSE(overlaps) << "the skipped-file line covers " << other->name;
    }
    // The start screen's banner, drawn over every menu, hides none of it either.
    Object* banner = scene->Find("Ads/Ad Banner");
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->ActiveInHierarchy());
    const Rect b = screenRect(banner);
    // Added only now, after the first loop, where the line would have been compared with itself.
    // From here on it is one of the things the banner must leave free.
    others.push_back(problems->GetObject());
    for (Object* other : others) {
      const Rect o = screenRect(other);
      const bool overlaps = b.xMin() < o.xMax() && o.xMin() < b.xMax() && b.yMin() < o.yMax() && o.yMin() < b.yMax();
      EXPECT_FALSE(overlaps) << "the banner covers " << other->name;
    }
  }
}

}  // namespace
}  // namespace sky
