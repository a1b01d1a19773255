#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <vector>

#include "platform/Object.h"
#include "platform/physics/Rigidbody.h"

namespace sky {

namespace {
struct Numbers {
  std::vector<std::uint32_t> generation;  // by number, up to the highest ever used
  std::vector<std::uint8_t> inUse;
  // Free numbers below `end`, lowest on top; a number may sit here after it was taken again
  // (from `end`), and is then passed over.
  std::priority_queue<std::uint32_t, std::vector<std::uint32_t>, std::greater<>> free;
  std::uint32_t end = 0;  // one past the highest in use
};
// Never destroyed: colliders held in statics may die after any static with a destructor would.
Numbers& TheNumbers() {
  static Numbers* numbers = new Numbers;
  return *numbers;
}
}  // namespace

std::uint32_t SphereCollider::NumberEnd() { return TheNumbers().end; }
std::uint32_t SphereCollider::Generation(std::uint32_t n) { return TheNumbers().generation[n]; }

void SphereCollider::List() {
  if (slot.Listed()) return;
  ComponentList<SphereCollider>::Add(this, slot);
  Numbers& ns = TheNumbers();
  std::uint32_t n = kNoNumber;
  while (!ns.free.empty() && n == kNoNumber) {
    const std::uint32_t top = ns.free.top();
    ns.free.pop();
    if (top < ns.end && !ns.inUse[top]) n = top;
  }
  if (n == kNoNumber) {
    n = ns.end;
    if (n == ns.generation.size()) {
      ns.generation.push_back(0);
      ns.inUse.push_back(0);
    }
  }
  ns.inUse[n] = 1;
  ns.end = std::max(ns.end, n + 1);
  number.index = n;
}

void SphereCollider::Unlist() {
  if (!slot.Listed()) return;
  ComponentList<SphereCollider>::Remove(this, slot);
  Numbers& ns = TheNumbers();
  const std::uint32_t n = number.index;
  number.index = kNoNumber;
  ++ns.generation[n];
  ns.inUse[n] = 0;
  if (n + 1 == ns.end) {
    while (ns.end > 0 && !ns.inUse[ns.end - 1]) --ns.end;
  } else {
    ns.free.push(n);
  }
  // Numbers at or past `end` are handed out from `end` again; the queue need not hold them.
  if (ns.free.size() > 2 * std::size_t{ns.end} + 64) {
    std::vector<std::uint32_t> keep;
    for (std::uint32_t i = 0; i < ns.end; ++i)
      if (!ns.inUse[i]) keep.push_back(i);
    ns.free = decltype(ns.free)(std::greater<>(), std::move(keep));
  }
}

void SphereCollider::Awake() { List(); }
void SphereCollider::OnDestroy() { Unlist(); }
SphereCollider::~SphereCollider() { Unlist(); }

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
  // or an object changes parent anywhere; finding it again walks the dense pose links.
  const std::uint64_t bodies = Rigidbody::Changes(), parents = Object::ParentChanges();
  if (found.bodies == bodies && found.parents == parents) return found.body;
  found.body = nullptr;
  found.bodies = bodies;
  found.parents = parents;
  int depth = 0;
  for (PoseStore::Slot s = OwnerPose(); s != PoseStore::kNone; s = PoseStore::Parent(s), ++depth) {
    bool several = false;
    Rigidbody* body = Rigidbody::OnPose(s, &several);
    if (!body && !several) continue;
    if (several) {
      // The object itself says which comes first.
      const Object* o = GetObject();
      for (int k = 0; k < depth && o; ++k) o = o->Parent();
      if (o)
        for (const auto& c : o->Components())
          if (c && c->TypeName() == Rigidbody::kTypeName && static_cast<Rigidbody*>(c.get())->SlotOf().Listed()) {
            body = static_cast<Rigidbody*>(c.get());
            break;
          }
    }
    found.body = body;
    break;
  }
  return found.body;
}

}  // namespace sky
