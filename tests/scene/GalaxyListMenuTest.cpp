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
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "scene/GalaxyListBuilder.h"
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
    scene.reset();
    Input::State().Reset();
    Application::SetPersistentDataPath("");
    fs::remove_all(dir);
  }
  void Start() {
    um = MainScene::Build(*scene, SceneSettings{});
    ASSERT_NE(um, nullptr);
    list = scene->Find("Galaxy List Menu")->GetComponent<GalaxyListMenu>();
    ASSERT_NE(list, nullptr);
    Frames(2);
  }
  void Add(const std::string& file, const std::string& name) {
    std::ofstream(dir / "galaxies" / file) << R"({"name": ")" + name + R"(", "bodies": [{"name": "Star of )" + name +
                                                  R"(", "mass": 10, "diameter": 50}]})";
  }
  void Press(KeyCode key) {
    Input::State().SetKey(key, true);
    Frames(1);
    Input::State().SetKey(key, false);
    Frames(1);
  }
  // The captions of the buttons on show, top to bottom.
  std::vector<std::string> Shown() const {
    std::vector<std::string> captions;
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
  Frames(2);
  EXPECT_EQ(Shown().size(), 3u) << "files are read on reload, not every frame";
  Press(KeyCode::F5);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"[1]  Sol", "[2]  Twin Suns", "[3]  Moon Swarm", "[4]  Brand New"}));
  fs::remove(dir / "galaxies" / "new.json");
  Press(KeyCode::F5);
  EXPECT_EQ(Shown().size(), 3u) << "a file taken away is gone after a reload";
}

TEST_F(GalaxyListMenuTest, PagesHoldNineAndKeysPressOnlyThePageOnShow) {
  for (int i = 0; i < 8; ++i) Add("s" + std::to_string(i) + ".json", "System " + std::to_string(i));
  Start();
  ASSERT_EQ(list->Entries().size(), 11u);
  EXPECT_EQ(list->PageCount(), 2);
  EXPECT_EQ(Shown().size(), static_cast<std::size_t>(GalaxyListBuilder::kPageSize));
  Object* pager = scene->Find("Interface/Galaxy Selection Menu/Galaxy List/Galaxy Pager");
  ASSERT_NE(pager, nullptr);
  EXPECT_TRUE(pager->ActiveSelf());

  Press(KeyCode::PageDown);
  EXPECT_EQ(list->Page(), 1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"[1]  System 6", "[2]  System 7"}));
  // Key 3 names no button on this page: nothing happens.
  Press(KeyCode::Alpha3);
  EXPECT_EQ(um->GetCurrentGalaxyManager(), nullptr);
  Press(KeyCode::Alpha2);
  ASSERT_NE(um->GetCurrentGalaxyManager(), nullptr);
  EXPECT_EQ(um->GetCurrentGalaxyManager()->IDName, "System 7");
}

TEST_F(GalaxyListMenuTest, ABadFileIsNamedOnTheStartScreenAndTheRestStillLoad) {
  Add("good.json", "Good One");
  std::ofstream(dir / "galaxies" / "bad.json")
      << R"({"name": "Bad", "bodies": [{"name": "S", "mass": -1, "diameter": 1}]})";
  Start();
  EXPECT_EQ(list->Entries().size(), 4u);
  auto* problems = scene->Find("Interface/Galaxy Selection Menu/Galaxy Problems Text")->GetComponent<Text>();
  EXPECT_EQ(problems->text, "Star system file 'bad.json' skipped: bodies[0].mass: must be greater than 0, got -1.0");
  EXPECT_FALSE(scene->Find("Interface/Galaxy Selection Menu/Galaxy List/Galaxy Pager")->ActiveSelf());
}

}  // namespace
}  // namespace sky
