#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

namespace sky {

class MenuChaosParameters;

// Runs its first frame after the chaos-parameters menu's and before the universe controller's:
// it shows the (already open) menu once, so its sliders report their defaults before the start
// screen hides it, and a random system formed before the player ever opens it gets planets.
class StartupPrimer : public Component {
  SKY_COMPONENT(StartupPrimer)
 public:
  Ref<MenuChaosParameters> chaosParameters;
  void Fields(FieldVisitor& v) override { v("chaosParameters", chaosParameters); }
  void Start() override;
};

}  // namespace sky
