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

  // A number of the colliders' own, held from Awake to destruction, for the physics step's
  // per-collider tables: the lowest free one is handed out, so the tables follow how many
  // colliders live at once, not how many things of any kind the process holds. The generation
  // moves on each time the number is given back, so a number taken again is told apart.
  struct Number {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
  };
  static constexpr std::uint32_t kNoNumber = ~std::uint32_t{0};
  Number ContactNumber() const { return {number.index, number.index == kNoNumber ? 0u : Generation(number.index)}; }
  // One past the highest number in use.
  static std::uint32_t NumberEnd();

 private:
  static std::uint32_t Generation(std::uint32_t n);
  void List();
  void Unlist();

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
  struct Held {
    Held() = default;
    Held(const Held&) {}  // a copy takes its own when it comes into being
    Held& operator=(const Held&) { return *this; }
    std::uint32_t index = kNoNumber;
  };
  Held number;
  mutable Found found;
};

}  // namespace sky
