#include "platform/physics/Rigidbody.h"

namespace sky {

void Rigidbody::Awake() { ComponentList<Rigidbody>::Add(this, slot); }
void Rigidbody::OnDestroy() { ComponentList<Rigidbody>::Remove(this, slot); }
Rigidbody::~Rigidbody() { ComponentList<Rigidbody>::Remove(this, slot); }

void Rigidbody::AddForce(Vec3 force) { pendingForce += force; }

}  // namespace sky
