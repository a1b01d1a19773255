#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/ComponentList.h"
#include "platform/Math.h"

namespace sky {

class Rigidbody;

// A sphere for contacts, scaled with its object (by the largest axis of its world scale).
class SphereCollider : public Component {
  SKY_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;  // scene units before scaling
  Vec3 center{0.f};     // in the object's own space

  Vec3 WorldCenter() const;
  float WorldRadius() const;
  // Both at once, from one read of the world pose (the physics step asks every collider).
  void WorldSphere(Vec3& worldCenter, float& worldRadius) const;
  // The body this collider belongs to: on its object or the nearest parent; nullptr when none.
  Rigidbody* AttachedRigidbody() const;

  void Fields(FieldVisitor& v) override {
    v("radius", radius);
    v("center", center);
  }
  void Awake() override;
  void OnDestroy() override;
  ~SphereCollider() override;

  static const std::vector<SphereCollider*>& All() { return ComponentList<SphereCollider>::All(); }
  ComponentList<SphereCollider>::Slot& SlotOf() { return slot; }

 private:
  // The body found last and the counts it was found under; a copy looks again.
  struct Found {
    Found() = default;
    Found(const Found&) {}
    Found& operator=(const Found&) { return *this; }
    Rigidbody* body = nullptr;
    std::uint64_t bodies = ~std::uint64_t{0};
    std::uint64_t parents = ~std::uint64_t{0};
  };

  ComponentList<SphereCollider>::Slot slot;
  mutable Found found;
};

}  // namespace sky
