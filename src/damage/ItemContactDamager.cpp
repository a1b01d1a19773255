#include "damage/ItemContactDamager.h"

#include "damage/ItemHealth.h"
#include "platform/Object.h"

namespace sky {

void ItemContactDamager::Fields(FieldVisitor& v) {
  v("damage", damage);
  v("damagableObjectTags", damagableObjectTags);
}

void ItemContactDamager::OnCollisionEnter(const Collision& collision) {
  Object* go = collision.other.Get();
  if (!CheckMatching(go, damagableObjectTags)) return;
  if (auto* health = go->GetComponent<ItemHealth>()) health->ApplyDamage(damage, GetObject()->name, false, false);
}

void ItemContactDamager::SetDamagableObjects(const std::vector<std::string>& lst) {
  // Copied first: the list handed in may be this very list.
  std::vector<std::string> copy = lst;
  damagableObjectTags.clear();
  for (auto& tag : copy) damagableObjectTags.push_back(std::move(tag));
}

bool ItemContactDamager::CheckMatching(const Object* go, const std::vector<std::string>& tagList) {
  if (!go) return false;
  for (const std::string& tag : tagList)
    if (go->tag == tag) return true;
  return false;
}

}  // namespace sky
