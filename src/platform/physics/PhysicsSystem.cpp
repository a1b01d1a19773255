#include "platform/physics/PhysicsSystem.h"

#include <algorithm>

#include "platform/Memory.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace sky {

namespace {
Vec3 VelocityOf(const Rigidbody* rb) { return rb && !rb->isKinematic ? rb->velocity : Vec3(0.f); }
}  // namespace

void PhysicsSystem::OnFixedStep(Scene& scene, float dt) {
  Integrate(scene, dt);
  FindContacts(scene);
}

void PhysicsSystem::OnSceneChange(Scene&) {
  contacts.clear();
  seen.clear();
  Trim();
}

std::size_t PhysicsSystem::ReservedBytes() const {
  return (contacts.capacity() + current.capacity()) * sizeof(Key) + seen.capacity() * sizeof(Seen);
}

void PhysicsSystem::Integrate(Scene& scene, float dt) {
  for (Rigidbody* rb : Rigidbody::All()) {
    if (rb->GetScene() != &scene || !rb->IsActiveAndEnabled()) continue;
    if (rb->isKinematic) {
      rb->pendingForce = Vec3(0.f);
      continue;
    }
    Vec3 accel = rb->useGravity ? gravity : Vec3(0.f);
    if (rb->mass > 0.f) accel += rb->pendingForce / rb->mass;
    rb->pendingForce = Vec3(0.f);
    rb->velocity += accel * dt;
    rb->velocity *= std::max(0.f, 1.f - rb->drag * dt);
    Object* o = rb->GetObject();
    o->SetPosition(o->Position() + rb->velocity * dt);
  }
}

void PhysicsSystem::OnPair(void* self, std::uint32_t first, std::uint32_t second) {
  auto& ps = *static_cast<PhysicsSystem*>(self);
  Rigidbody* ra = ps.bodies[first];
  Rigidbody* rb = ps.bodies[second];
  if (!ra && !rb) return;     // two fixed colliders never meet
  if (ra && ra == rb) return;  // parts of one body
  const Key a = ps.slots[first], b = ps.slots[second];
  ps.current.push_back(a < b ? (a << 32 | b) : (b << 32 | a));
}

void PhysicsSystem::FindContacts(Scene& scene) {
  colliders.clear();
  bodies.clear();
  spheres.clear();
  slots.clear();
  fresh.clear();
  std::uint32_t topSlot = 0;
  for (SphereCollider* c : SphereCollider::All()) {
    if (c->GetScene() != &scene || !c->IsActiveAndEnabled()) continue;
    const Handle h = c->GetHandle();
    if (h.index >= seen.size()) seen.resize(std::max<std::size_t>(h.index + 1, seen.size() * 2));
    Seen& s = seen[h.index];
    fresh.push_back(s.generation != h.generation + 1);
    s = {h.generation + 1, static_cast<std::uint32_t>(colliders.size())};
    topSlot = std::max(topSlot, h.index);
    colliders.push_back(c);
    slots.push_back(h.index);
    bodies.push_back(c->AttachedRigidbody());
    spheres.push_back({c->WorldCenter(), c->WorldRadius()});
  }

  // Pairs are taken as they are found: most candidate pairs (a body's own colliders, fixed
  // scenery) are no contact and are never held.
  current.clear();
  broadPhase.ForEachPair(spheres, &PhysicsSystem::OnPair, this);
  std::sort(current.begin(), current.end());
  current.erase(std::unique(current.begin(), current.end()), current.end());

  // A contact starts when the last step did not have it, or had it between other colliders
  // that held the same handle slots.
  starts.clear();
  auto last = contacts.begin();
  for (Key key : current) {
    while (last != contacts.end() && *last < key) ++last;
    const Seen& a = seen[key >> 32];
    const Seen& b = seen[key & 0xffffffffu];
    if (last != contacts.end() && *last == key && !fresh[a.position] && !fresh[b.position]) continue;
    starts.push_back({std::min(a.position, b.position), std::max(a.position, b.position)});
  }
  contacts.swap(current);
  std::sort(starts.begin(), starts.end());
  started = starts.size();

  calls.clear();
  for (const Start& s : starts) {
    Vec3 ca = spheres[s.first].center, cb = spheres[s.second].center;
    Vec3 d = cb - ca;
    float len = glm::length(d);
    Vec3 point = len > 1e-12f ? ca + d / len * spheres[s.first].radius : ca;
    calls.push_back({colliders[s.first]->GetObject()->GetHandle(), colliders[s.second]->GetObject()->GetHandle(), point,
                     VelocityOf(bodies[s.first]) - VelocityOf(bodies[s.second])});
  }
  if (seen.size() > 4 * (std::size_t{topSlot} + 1) + 1024) seen.resize(std::size_t{topSlot} + 1);
  Trim();

  // Called after the bookkeeping: the moment may destroy or move colliders.
  for (const Call& c : calls) {
    auto* oa = static_cast<Object*>(Tracked::Resolve(c.objectA));
    auto* ob = static_cast<Object*>(Tracked::Resolve(c.objectB));
    if (oa && ob) scene.NotifyCollision(*oa, *ob, c.point, c.relativeVelocity);
  }
}

void PhysicsSystem::Trim() {
  Memory::ShrinkIfSparse(contacts);
  // The spare buffer is refilled next step; its room follows what touches now.
  if (current.capacity() > 4 * contacts.size() + 1024) {
    current.clear();
    current.shrink_to_fit();
  }
  Memory::ShrinkIfSparse(seen);
  Memory::ShrinkIfSparse(spheres);
  Memory::ShrinkIfSparse(colliders);
  Memory::ShrinkIfSparse(bodies);
  Memory::ShrinkIfSparse(slots);
  Memory::ShrinkIfSparse(fresh);
  Memory::ShrinkIfSparse(starts);
  Memory::ShrinkIfSparse(calls);
  broadPhase.Trim();
}

}  // namespace sky
