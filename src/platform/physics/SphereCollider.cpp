#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/Object.h"
#include "platform/physics/Rigidbody.h"

namespace sky {

void SphereCollider::Awake() { ComponentList<SphereCollider>::Add(this, slot); }
void SphereCollider::OnDestroy() { ComponentList<SphereCollider>::Remove(this, slot); }
SphereCollider::~SphereCollider() { ComponentList<SphereCollider>::Remove(this, slot); }

Vec3 SphereCollider::WorldCenter() const { return GetObject() ? GetObject()->TransformPoint(center) : center; }

float SphereCollider::WorldRadius() const {
  if (!GetObject()) return radius;
  Vec3 s = glm::abs(GetObject()->LossyScale());
  return std::abs(radius) * std::max({s.x, s.y, s.z});
}

void SphereCollider::WorldSphere(Vec3& worldCenter, float& worldRadius) const {
  const PoseStore::Slot pose = OwnerPose();
  if (pose == PoseStore::kNone) {
    worldCenter = WorldCenter();
    worldRadius = WorldRadius();
    return;
  }
  // The same sums as WorldCenter and WorldRadius, without reaching the object.
  const PoseStore::World& w = PoseStore::WorldOf(pose);
  worldCenter = Vec3(w.matrix * Vec4(center, 1.f));
  const Vec3 s = glm::abs(w.scale);
  worldRadius = std::abs(radius) * std::max({s.x, s.y, s.z});
}

Rigidbody* SphereCollider::AttachedRigidbody() const {
  // Asked for every collider on every step, so the answer is kept until a body comes or goes
  // or an object changes parent anywhere.
  const std::uint64_t bodies = Rigidbody::Changes(), parents = Object::ParentChanges();
  if (found.bodies == bodies && found.parents == parents) return found.body;
  found.body = nullptr;
  // A body has no subclasses, so its name tells it apart without a cast tried on each component.
  for (const Object* o = GetObject(); o && !found.body; o = o->Parent())
    for (const auto& c : o->Components())
      if (c && c->TypeName() == Rigidbody::kTypeName) {
        found.body = static_cast<Rigidbody*>(c.get());
        break;
      }
  found.bodies = bodies;
  found.parents = parents;
  return found.body;
}

}  // namespace sky
