#pragma once
#include "platform/Component.h"
#include "platform/ComponentList.h"
#include "platform/Math.h"
#include "platform/PoseStore.h"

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

  // The body that has come into being on the object of pose slot `s`: nullptr when none, and
  // `*several` set when more than one has (the caller then asks the object in component order).
  // A collider finds its body up the pose links with this, without reaching any object.
  static Rigidbody* OnPose(PoseStore::Slot s, bool* several) {
    const std::vector<OnSlot>& on = ByPose();
    if (s >= on.size() || on[s].count == 0) return nullptr;
    *several = on[s].body == nullptr;
    return on[s].body;
  }

 private:
  friend class PhysicsSystem;
  struct Counted {
    static inline std::uint64_t changes = 0;
    Counted() { ++changes; }
    Counted(const Counted&) { ++changes; }
    Counted& operator=(const Counted&) = default;
    ~Counted() { ++changes; }
  };
  struct OnSlot {
    Rigidbody* body = nullptr;  // the one listed there, while it is known to be alone
    std::uint32_t count = 0;
  };
  static std::vector<OnSlot>& ByPose();
  void List();
  void Unlist();

  Counted counted;
  ComponentList<Rigidbody>::Slot slot;
  Vec3 pendingForce{0.f};
};

}  // namespace sky
