#include "menus/MenuGalaxySelection.h"

#include "platform/Application.h"
#include "platform/ui/Text.h"

namespace sky {

void MenuGalaxySelection::Start() {
  if (txtVersion) txtVersion->text = "Version: " + Application::Version();
}

}  // namespace sky
