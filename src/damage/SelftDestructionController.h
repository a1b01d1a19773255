#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"
#include "damage/ItemHealth.h"

namespace sky {

class ItemHealth;

// Kills its object on command through the object's own ItemHealth, found at the first frame.
class SelftDestructionController : public Component {
  SKY_COMPONENT(SelftDestructionController)
 public:
  Ref<ItemHealth> itemHealth;

  void Fields(FieldVisitor& v) override { v("itemHealth", itemHealth); }
  void Start() override { CheckItemHealth(); }

  // forcedOnImmortal first makes an immortal object mortal; otherwise it is left alone.
  void SelfDestruct(bool forcedOnImmortal);
  void Rescan() { CheckItemHealth(); }
  void CheckItemHealth();
};

}  // namespace sky
