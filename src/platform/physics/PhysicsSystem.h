#pragma once
#include <cstdint>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Math.h"
#include "platform/Tracked.h"
#include "platform/physics/BroadPhase.h"

namespace sky {

class Rigidbody;
class SphereCollider;

// The physics step: moves non-kinematic bodies, then finds touching sphere colliders and calls
// the collision moment on both objects once when a contact starts (Scene::NotifyCollision).
// A contact needs a rigid body (kinematic or not) on at least one side; two colliders of the
// same body never touch each other.
class PhysicsSystem : public EngineSystem {
 public:
  Vec3 gravity{0.f, -9.81f, 0.f};  // scene units per second squared

  void OnFixedStep(Scene& scene, float dt) override;
  void OnSceneChange(Scene&) override { contacts.clear(); }

  std::size_t ContactCount() const { return contacts.size(); }
  std::size_t StartedLastStep() const { return started; }

 private:
  // A contact by its two colliders' handles, lower one first.
  struct Key {
    std::uint64_t a, b;
    auto operator<=>(const Key&) const = default;
  };
  struct Start {
    Handle objectA, objectB;
    Vec3 point, relativeVelocity;
  };

  void Integrate(Scene& scene, float dt);
  void FindContacts(Scene& scene);

  BroadPhase broadPhase;
  std::vector<BroadPhase::Sphere> spheres;
  std::vector<SphereCollider*> colliders;
  std::vector<Rigidbody*> bodies;  // each collider's rigid body, found while its object is in the cache
  std::vector<BroadPhase::Pair> pairs;
  std::vector<Key> contacts;  // sorted
  std::vector<Key> current;   // sorted
  std::vector<Start> starts;
  std::size_t started = 0;
};

}  // namespace sky
