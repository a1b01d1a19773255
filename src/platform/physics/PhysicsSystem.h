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
// same body never touch each other. The contact record holds what is touching now and gives
// its room back once far fewer touch (after a large retire). However many colliders overlap,
// it holds at most kMaxContacts: the search stops there for the step and a dev line says so,
// and the pairs left out start their contacts at a later step with room.
class PhysicsSystem : public EngineSystem {
 public:
  static constexpr std::size_t kMaxContacts = std::size_t{1} << 18;

  Vec3 gravity{0.f, -9.81f, 0.f};  // scene units per second squared

  void OnFixedStep(Scene& scene, float dt) override;
  void OnSceneChange(Scene&) override;

  std::size_t ContactCount() const { return contacts.size(); }
  std::size_t StartedLastStep() const { return started; }
  // Bytes the contact record holds now.
  std::size_t ReservedBytes() const;

 private:
  // A contact by its two colliders' numbers, lower one first. A number that changed hands
  // since the last step is told apart by `seen`, so the generation need not be in the key.
  using Key = std::uint64_t;
  // What the last step saw under a collider number: its generation (plus one; 0: none) and
  // where it is in this step's `colliders`.
  struct Seen {
    std::uint32_t generation = 0;
    std::uint32_t position = 0;
  };
  // Positions in `colliders` of a new contact's two sides, lower one in the high half.
  using Start = std::uint64_t;
  struct Call {
    Handle objectA, objectB;
    Vec3 point, relativeVelocity;
  };

  void Integrate(Scene& scene, float dt);
  void FindContacts(Scene& scene);
  static bool OnPair(void* self, std::uint32_t first, std::uint32_t second);
  void Trim();

  BroadPhase broadPhase;
  std::vector<BroadPhase::Sphere> spheres;
  std::vector<SphereCollider*> colliders;
  std::vector<Rigidbody*> bodies;    // each collider's rigid body, found while its object is in the cache
  std::vector<std::uint32_t> slots;  // each collider's number
  std::vector<std::uint8_t> fresh;   // 1: the collider was not in its slot at the last step
  std::vector<Seen> seen;            // by collider number
  std::vector<Key> contacts;         // sorted
  std::vector<Key> current;          // sorted
  std::vector<std::uint64_t> spare;  // room for sorting
  std::vector<Start> starts;
  std::vector<Call> calls;
  std::size_t started = 0;
  bool full = false;  // the last step stopped at kMaxContacts
};

}  // namespace sky
