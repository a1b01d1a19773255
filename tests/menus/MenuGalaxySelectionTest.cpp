/*
 * Checks that the galaxy selection panel writes the application's version, with its prefix, into
 * its text by the end of the first frame.
 */
#include "menus/MenuGalaxySelection.h"
#include "platform/Application.h"
#include "platform/Object.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

class MenuGalaxySelectionTest : public test::SceneFixture {};

TEST_F(MenuGalaxySelectionTest, GalaxySelectionShowsTheVersion) {
  Object* panel = scene->CreateObject("galaxies");
  auto* menu = panel->AddComponent<MenuGalaxySelection>();
  menu->txtVersion = scene->CreateObject("Version", panel)->AddComponent<Text>();
  Frames(1);
  EXPECT_EQ(menu->txtVersion->text, "Version: " + Application::Version());
  // Without this, an empty version would pass the comparison above with only the prefix shown.
  EXPECT_FALSE(Application::Version().empty());
}

}  // namespace
}  // namespace sky
