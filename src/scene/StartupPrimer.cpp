#include "scene/StartupPrimer.h"

#include "menus/MenuChaosParameters.h"

namespace sky {

void StartupPrimer::Start() {
  // Read back from a dump, the menus are as the session had them.
  if (chaosParameters && !Restoring()) chaosParameters->ShowMenu(true);
}

}  // namespace sky
