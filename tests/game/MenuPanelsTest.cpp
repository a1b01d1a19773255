#include <string>
#include <vector>

#include "menus/MenuAbout.h"
#include "menus/MenuGalaxySelection.h"
#include "menus/MenuGameControl.h"
#include "menus/MenuPause.h"
#include "platform/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

class MenuPanels : public test::SceneFixture {
 protected:
  Text* AddText(Object* parent, const char* name) { return scene->CreateObject(name, parent)->AddComponent<Text>(); }
};

TEST_F(MenuPanels, PlainMenusOnlyShowAndHideWithoutTouchingTime) {
  Object* a = scene->CreateObject("galaxies");
  Object* b = scene->CreateObject("controls");
  std::vector<MenuUserInterface*> menus = {a->AddComponent<MenuGalaxySelection>(), b->AddComponent<MenuGameControl>()};
  for (MenuUserInterface* menu : menus) {
    SCOPED_TRACE(std::string(menu->TypeName()));
    Time::SetTimeScale(1.f);
    menu->ShowMenu(false);
    EXPECT_FALSE(menu->IsShown());
    EXPECT_FALSE(menu->GetObject()->ActiveSelf());
    menu->ShowMenu(true);
    menu->ShowMenu(true);
    EXPECT_TRUE(menu->IsShown());
    EXPECT_EQ(Time::TimeScale(), 1.f);
  }
}

TEST_F(MenuPanels, GalaxySelectionShowsTheVersion) {
  Object* panel = scene->CreateObject("galaxies");
  auto* menu = panel->AddComponent<MenuGalaxySelection>();
  menu->txtVersion = AddText(panel, "Version");
  Frames(1);
  EXPECT_EQ(menu->txtVersion->text, "Version: " + Application::Version());
  EXPECT_FALSE(Application::Version().empty());
}

TEST_F(MenuPanels, AboutWritesItsTextsAtItsFirstShowing) {
  Object* panel = scene->CreateObject("about");
  panel->SetActive(false);
  auto* menu = panel->AddComponent<MenuAbout>();
  menu->multilineContent = "line one\nline two";
  menu->txtTitle = AddText(panel, "Title");
  menu->txtContent = AddText(panel, "Content");
  menu->txtButton = AddText(panel, "Caption");
  Frames(2);
  EXPECT_EQ(menu->txtTitle->text, "");  // hidden panels have not had their first frame
  menu->ShowMenu(true);
  Frames(1);
  EXPECT_EQ(menu->txtTitle->text, "ABOUT");
  EXPECT_EQ(menu->txtContent->text, "line one\nline two");
  EXPECT_EQ(menu->txtButton->text, "OK");

  // Any widget may be missing.
  Object* bare = scene->CreateObject("bare about");
  auto* other = bare->AddComponent<MenuAbout>();
  other->txtContent = AddText(bare, "Content");
  Frames(1);
  EXPECT_EQ(other->txtContent->text, "");
}

class MenuPauseCodes : public MenuPanels {
 protected:
  MenuPauseCodes() {
    Object* panel = scene->CreateObject("pause");
    menu = panel->AddComponent<MenuPause>();
    large1 = scene->CreateObject("QR1 large", panel)->AddComponent<Button>();
    large2 = scene->CreateObject("QR2 large", panel)->AddComponent<Button>();
    menu->btnQRCode01Large = large1;
    menu->btnQRCode02Large = large2;
    Frames(1);
  }
  std::pair<bool, bool> Shown() const {
    return {large1->GetObject()->ActiveSelf(), large2->GetObject()->ActiveSelf()};
  }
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
  EXPECT_EQ(Time::TimeScale(), 0.f);
  menu->ShowMenu(false);
  EXPECT_EQ(Time::TimeScale(), 1.f);
}

TEST_F(MenuPauseCodes, OtherIndicesChangeNothing) {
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
