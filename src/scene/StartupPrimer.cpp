#include "scene/StartupPrimer.h"

#include "menus/MenuChaosParameters.h"

namespace sky {

void StartupPrimer::Start() {
  if (chaosParameters) chaosParameters->ShowMenu(true);
}

}  // namespace sky
