#include "platform/physics/Rigidbody.h"

#include <algorithm>

namespace sky {

// Never destroyed: bodies held in statics may die after any static with a destructor would.
std::vector<Rigidbody::OnSlot>& Rigidbody::ByPose() {
  static auto* byPose = new std::vector<OnSlot>;
  return *byPose;
}

void Rigidbody::List() {
  if (slot.Listed()) return;
  ComponentList<Rigidbody>::Add(this, slot);
  const PoseStore::Slot s = OwnerPose();
  if (s == PoseStore::kNone) return;
  std::vector<OnSlot>& on = ByPose();
  if (s >= on.size()) on.resize(std::max<std::size_t>(std::size_t{s} + 1, on.size() * 2));
  on[s].body = ++on[s].count == 1 ? this : nullptr;
}

void Rigidbody::Unlist() {
  if (!slot.Listed()) return;
  ComponentList<Rigidbody>::Remove(this, slot);
  const PoseStore::Slot s = OwnerPose();
  std::vector<OnSlot>& on = ByPose();
  if (s == PoseStore::kNone || s >= on.size() || on[s].count == 0) return;
  // With one left of several, which one is not known here: it still reads as several.
  if (--on[s].count == 0) on[s].body = nullptr;
}

void Rigidbody::Awake() { List(); }
void Rigidbody::OnDestroy() { Unlist(); }
Rigidbody::~Rigidbody() { Unlist(); }

void Rigidbody::AddForce(Vec3 force) { pendingForce += force; }

}  // namespace sky
