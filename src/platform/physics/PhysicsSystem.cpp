#include "platform/physics/PhysicsSystem.h"

#include <algorithm>

#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace sky {

namespace {
std::uint64_t Pack(Handle h) { return (static_cast<std::uint64_t>(h.index) << 32) | h.generation; }
Vec3 VelocityOf(const Rigidbody* rb) { return rb && !rb->isKinematic ? rb->velocity : Vec3(0.f); }
}  // namespace

void PhysicsSystem::OnFixedStep(Scene& scene, float dt) {
  Integrate(scene, dt);
  FindContacts(scene);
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

void PhysicsSystem::FindContacts(Scene& scene) {
  colliders.clear();
  bodies.clear();
  spheres.clear();
  for (SphereCollider* c : SphereCollider::All()) {
    if (c->GetScene() != &scene || !c->IsActiveAndEnabled()) continue;
    colliders.push_back(c);
    bodies.push_back(c->AttachedRigidbody());
    spheres.push_back({c->WorldCenter(), c->WorldRadius()});
  }
  broadPhase.FindPairs(spheres, pairs);

  current.clear();
  starts.clear();
  for (const auto& [ia, ib] : pairs) {
    SphereCollider* a = colliders[ia];
    SphereCollider* b = colliders[ib];
    Rigidbody* ra = bodies[ia];
    Rigidbody* rb = bodies[ib];
    if (!ra && !rb) continue;     // two fixed colliders never meet
    if (ra && ra == rb) continue;  // parts of one body
    std::uint64_t ka = Pack(a->GetHandle()), kb = Pack(b->GetHandle());
    Key key = ka < kb ? Key{ka, kb} : Key{kb, ka};
    current.push_back(key);
    if (std::binary_search(contacts.begin(), contacts.end(), key)) continue;
    Vec3 ca = spheres[ia].center, cb = spheres[ib].center;
    Vec3 d = cb - ca;
    float len = glm::length(d);
    Vec3 point = len > 1e-12f ? ca + d / len * spheres[ia].radius : ca;
    starts.push_back({a->GetObject()->GetHandle(), b->GetObject()->GetHandle(), point, VelocityOf(ra) - VelocityOf(rb)});
  }
  std::sort(current.begin(), current.end());
  contacts.swap(current);
  started = starts.size();

  // Called after the bookkeeping: the moment may destroy or move colliders.
  for (const Start& s : starts) {
    auto* oa = static_cast<Object*>(Tracked::Resolve(s.objectA));
    auto* ob = static_cast<Object*>(Tracked::Resolve(s.objectB));
    if (oa && ob) scene.NotifyCollision(*oa, *ob, s.point, s.relativeVelocity);
  }
}

}  // namespace sky
