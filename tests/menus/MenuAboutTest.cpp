/*
 * Checks that the about panel writes its title, content and button caption in its first frame,
 * which a hidden panel gets only after it is shown.
 */
#include "menus/MenuAbout.h"
#include "platform/Object.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

class MenuAboutTest : public test::SceneFixture {
 protected:
  Text* AddText(Object* parent, const char* name) { return scene->CreateObject(name, parent)->AddComponent<Text>(); }
};

TEST_F(MenuAboutTest, AboutWritesItsTextsAtItsFirstShowing) {
  Object* panel = scene->CreateObject("about");
  // The panel is hidden before the component is added, so the widgets and the content can be
  // assigned before the first frame reads them.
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
  // This panel is active from the start, so its first frame comes without ShowMenu and has to cope
  // with a missing title and button.
  auto* other = bare->AddComponent<MenuAbout>();
  other->txtContent = AddText(bare, "Content");
  Frames(1);
  EXPECT_EQ(other->txtContent->text, "");
}

}  // namespace
}  // namespace sky
