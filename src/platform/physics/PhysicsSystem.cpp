#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <string>

#include "platform/DevLog.h"
#include "platform/Memory.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace sky {

namespace {
Vec3 VelocityOf(const Rigidbody* rb) { return rb && !rb->isKinematic ? rb->velocity : Vec3(0.f); }

// Least significant digit first, 11 bits a pass; a pass whose digit is the same everywhere (the
// high bits of collider numbers, mostly) is skipped. Small lists go to std::sort.
void SortKeys(std::vector<std::uint64_t>& keys, std::vector<std::uint64_t>& spare) {
  if (keys.size() < 256) {
    std::sort(keys.begin(), keys.end());
    return;
  }
  constexpr int kBits = 11;
  constexpr std::size_t kBuckets = std::size_t{1} << kBits;
  std::uint64_t all = 0, any = ~std::uint64_t{0};
  for (std::uint64_t k : keys) {
    all |= k;
    any &= k;
  }
  const std::uint64_t varying = all ^ any;  // bits that differ somewhere
  std::size_t counts[kBuckets];
  spare.resize(keys.size());
  for (int shift = 0; shift < 64; shift += kBits) {
    if (!((varying >> shift) & (kBuckets - 1))) continue;
    std::fill(counts, counts + kBuckets, std::size_t{0});
    for (std::uint64_t k : keys) ++counts[(k >> shift) & (kBuckets - 1)];
    std::size_t sum = 0;
    for (std::size_t& c : counts) {
      const std::size_t n = c;
      c = sum;
      sum += n;
    }
    for (std::uint64_t k : keys) spare[counts[(k >> shift) & (kBuckets - 1)]++] = k;
    keys.swap(spare);
  }
}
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
  return (contacts.capacity() + current.capacity() + spare.capacity() + starts.capacity()) * sizeof(Key) +
         seen.capacity() * sizeof(Seen) + calls.capacity() * sizeof(Call);
}

void PhysicsSystem::Integrate(Scene& scene, float dt) {
  for (Rigidbody* rb : Rigidbody::All()) {
    if (rb->GetScene() != &scene || !rb->IsActiveAndEnabled()) continue;
    if (rb->isKinematic) {
      // Written only when a force was left: a write would dirty every body's cache line each step.
      if (rb->pendingForce != Vec3(0.f)) rb->pendingForce = Vec3(0.f);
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

bool PhysicsSystem::OnPair(void* self, std::uint32_t first, std::uint32_t second) {
  auto& ps = *static_cast<PhysicsSystem*>(self);
  Rigidbody* ra = ps.bodies[first];
  Rigidbody* rb = ps.bodies[second];
  if (!ra && !rb) return true;      // two fixed colliders never meet
  if (ra && ra == rb) return true;  // parts of one body
  const Key a = ps.slots[first], b = ps.slots[second];
  ps.current.push_back(a < b ? (a << 32 | b) : (b << 32 | a));
  return ps.current.size() < kMaxContacts;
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
    const SphereCollider::Number h = c->ContactNumber();
    if (h.index >= seen.size()) seen.resize(std::max<std::size_t>(h.index + 1, seen.size() * 2));
    Seen& s = seen[h.index];
    fresh.push_back(s.generation != h.generation + 1);
    s = {h.generation + 1, static_cast<std::uint32_t>(colliders.size())};
    topSlot = std::max(topSlot, h.index);
    colliders.push_back(c);
    slots.push_back(h.index);
    bodies.push_back(c->AttachedRigidbody());
    BroadPhase::Sphere& sphere = spheres.emplace_back();
    c->WorldSphere(sphere.center, sphere.radius);
  }

  // Pairs go straight into the contact keys as the broad phase finds them: they are never
  // held as a list of their own.
  current.clear();
  broadPhase.ForEachPair(spheres, &PhysicsSystem::OnPair, this);
  const bool wasFull = full;
  full = current.size() >= kMaxContacts;
  if (full && !wasFull)
    DevLog::Write("Physics: more than " + std::to_string(kMaxContacts) +
                  " colliders' pairs touch at once; the rest wait for room");
  SortKeys(current, spare);
  current.erase(std::unique(current.begin(), current.end()), current.end());

  // A contact starts when the last step did not have it, or had it between other colliders
  // that held the same numbers.
  starts.clear();
  auto last = contacts.begin();
  for (Key key : current) {
    while (last != contacts.end() && *last < key) ++last;
    const Seen& a = seen[key >> 32];
    const Seen& b = seen[key & 0xffffffffu];
    if (last != contacts.end() && *last == key && !fresh[a.position] && !fresh[b.position]) continue;
    starts.push_back(std::uint64_t{std::min(a.position, b.position)} << 32 | std::max(a.position, b.position));
  }
  contacts.swap(current);
  SortKeys(starts, spare);
  started = starts.size();

  calls.clear();
  for (const Start s : starts) {
    const std::uint32_t first = static_cast<std::uint32_t>(s >> 32), second = static_cast<std::uint32_t>(s);
    Vec3 ca = spheres[first].center, cb = spheres[second].center;
    Vec3 d = cb - ca;
    float len = glm::length(d);
    Vec3 point = len > 1e-12f ? ca + d / len * spheres[first].radius : ca;
    calls.push_back({colliders[first]->GetObject()->GetHandle(), colliders[second]->GetObject()->GetHandle(), point,
                     VelocityOf(bodies[first]) - VelocityOf(bodies[second])});
  }
  if (seen.size() > 4 * (std::size_t{topSlot} + 1) + 1024) seen.resize(std::size_t{topSlot} + 1);

  // Called after the bookkeeping: the moment may destroy or move colliders.
  for (const Call& c : calls) {
    auto* oa = static_cast<Object*>(Tracked::Resolve(c.objectA));
    auto* ob = static_cast<Object*>(Tracked::Resolve(c.objectB));
    if (oa && ob) scene.NotifyCollision(*oa, *ob, c.point, c.relativeVelocity);
  }
  Trim();
}

void PhysicsSystem::Trim() {
  // Starts come in bursts: the step's buffers follow the contacts live now, not the last
  // step's count, so a burst leaves room behind rather than reallocating at every swing.
  const std::size_t live = contacts.size();
  auto releaseBeyond = [live](auto& v) {
    if (v.capacity() > 4 * live + 1024) {
      v.clear();
      v.shrink_to_fit();
    }
  };
  Memory::ShrinkIfSparse(contacts);
  releaseBeyond(current);
  releaseBeyond(spare);
  releaseBeyond(starts);
  releaseBeyond(calls);
  Memory::ShrinkIfSparse(seen);
  Memory::ShrinkIfSparse(spheres);
  Memory::ShrinkIfSparse(colliders);
  Memory::ShrinkIfSparse(bodies);
  Memory::ShrinkIfSparse(slots);
  Memory::ShrinkIfSparse(fresh);
  broadPhase.Trim();
}

}  // namespace sky
