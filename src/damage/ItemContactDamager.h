#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"

namespace sky {

class Object;

// Damages what it touches when the touched object carries one of the listed tags and an
// ItemHealth of its own. The hit is named after this damager's object, so damagers that share a
// name count as one source within the health's repeated-hit window.
class ItemContactDamager : public Component {
  SKY_COMPONENT(ItemContactDamager)
 public:
  float damage = 50.f;
  std::vector<std::string> damagableObjectTags{"Humanoid", "Military", "Civilians", "Zombies"};

  void Fields(FieldVisitor& v) override;
  void OnCollisionEnter(const Collision& collision) override;

  void SetDamagableObjects(const std::vector<std::string>& lst);
  void SetDamageCausable(float val) { damage = val; }
  static bool CheckMatching(const Object* go, const std::vector<std::string>& tagList);
};

}  // namespace sky
