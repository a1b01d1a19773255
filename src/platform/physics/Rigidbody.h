#pragma once
#include "platform/Component.h"
#include "platform/ComponentList.h"
#include "platform/Math.h"

namespace sky {

// A body the physics step moves. Kinematic bodies are moved by code (their transform) and only
// take part in contacts; the others fall (when useGravity) and drift with their velocity.
class Rigidbody final : public Component {
  SKY_COMPONENT(Rigidbody)
 public:
  static constexpr std::string_view kTypeName = "Rigidbody";
  float mass = 1.f;  // unitless
  bool useGravity = true;
  bool isKinematic = false;
  Vec3 velocity{0.f};  // scene units per second
  float drag = 0.f;    // fraction of velocity lost per second

  void AddForce(Vec3 force);  // for the next physics step, force / mass

  void Fields(FieldVisitor& v) override {
    v("mass", mass);
    v("useGravity", useGravity);
    v("isKinematic", isKinematic);
    v("velocity", velocity);
    v("drag", drag);
  }
  void Awake() override;
  void OnDestroy() override;
  ~Rigidbody() override;

  // Counts bodies made and gone: a collider keeps the body it found until this or the parent
  // chains change.
  static std::uint64_t Changes() { return Counted::changes; }

  static const std::vector<Rigidbody*>& All() { return ComponentList<Rigidbody>::All(); }
  ComponentList<Rigidbody>::Slot& SlotOf() { return slot; }

 private:
  friend class PhysicsSystem;
  struct Counted {
    static inline std::uint64_t changes = 0;
    Counted() { ++changes; }
    Counted(const Counted&) { ++changes; }
    Counted& operator=(const Counted&) = default;
    ~Counted() { ++changes; }
  };
  Counted counted;
  ComponentList<Rigidbody>::Slot slot;
  Vec3 pendingForce{0.f};
};

}  // namespace sky
