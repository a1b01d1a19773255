#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

namespace sky {

class Text;
class UniverseManager;

// Mutes and unmutes the game, and says which on its caption: "[M]  Sound: on" / "... off",
// keeping whatever stands before "Sound" (the key the key table gave it).
class SoundButton : public Component {
  SKY_COMPONENT(SoundButton)
 public:
  Ref<UniverseManager> universe;
  Ref<Text> caption;

  void Fields(FieldVisitor& v) override;

  void Toggle();
};

}  // namespace sky
