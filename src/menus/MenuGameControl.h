#pragma once
#include "menus/MenuUserInterface.h"

namespace sky {

// The in-game controls panel; its widgets are bound to the controller in the scene.
class MenuGameControl : public MenuUserInterface {
  SKY_COMPONENT(MenuGameControl)
};

}  // namespace sky
