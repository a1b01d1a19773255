#pragma once
#include <cstdint>
#include <cstddef>

#include "platform/Math.h"
#include "platform/Prefetch.h"

namespace sky {

// Every scene object's placement, local and world, in dense blocks indexed by a slot the object
// holds for its life, with the parent links beside them. The frame's passes (orbits, spins,
// visibility, physics, particles) read and write poses here, next to each other in memory,
// instead of chasing objects and their child lists. Slots are handed out lowest block first
// and given back when their object dies; a slot taken again starts as a fresh root at the origin.
//
// A world pose is worked out on first use after a change. Invariant: a slot whose world is
// stale has stale descendants too, so marking stops at the first one already marked.
class PoseStore {
 public:
  using Slot = std::uint32_t;
  static constexpr Slot kNone = ~Slot{0};

  struct Local {
    Vec3 position{0.f};
    Quat rotation = QuatIdentity();
    Vec3 scale{1.f};
  };
  struct World {
    Mat4 matrix{1.f};
    Quat rotation = QuatIdentity();
    Vec3 scale{1.f};
  };

  static Slot Acquire();
  static void Release(Slot s);
  // Makes `s` the child of `parent` (kNone: a root) in the links; its world goes stale.
  static void SetParent(Slot s, Slot parent);
  static Slot Parent(Slot s) { return At(s).node[Index(s)].parent; }
  static bool HasChildren(Slot s) { return At(s).node[Index(s)].firstChild != kNone; }

  static const Local& LocalOf(Slot s) { return At(s).local[Index(s)]; }
  static void SetLocalPosition(Slot s, Vec3 p) {
    Block& b = At(s);
    b.local[Index(s)].position = p;
    MarkStale(b, s);
  }
  static void SetLocalRotation(Slot s, Quat q) {
    Block& b = At(s);
    b.local[Index(s)].rotation = q;
    MarkStale(b, s);
  }
  static void SetLocalScale(Slot s, Vec3 v) {
    Block& b = At(s);
    b.local[Index(s)].scale = v;
    MarkStale(b, s);
  }
  static void SetLocalPose(Slot s, Vec3 p, Quat q) {
    Block& b = At(s);
    b.local[Index(s)].position = p;
    b.local[Index(s)].rotation = q;
    MarkStale(b, s);
  }

  static const World& WorldOf(Slot s) {
    Block& b = At(s);
    if (b.stale[Index(s)]) Refresh(s);
    return b.world[Index(s)];
  }
  // World position: the parent's world matrix applied to the local position, so the slot's own
  // world need not be worked out.
  static Vec3 Position(Slot s) {
    const Block& b = At(s);
    const Slot p = b.node[Index(s)].parent;
    const Vec3 local = b.local[Index(s)].position;
    return p == kNone ? local : Vec3(WorldOf(p).matrix * Vec4(local, 1.f));
  }
  // World scale, without working out a stale world: the same product Refresh makes.
  static Vec3 WorldScale(Slot s) {
    const Block& b = At(s);
    if (!b.stale[Index(s)]) return b.world[Index(s)].scale;
    const Slot p = b.node[Index(s)].parent;
    const Vec3 local = b.local[Index(s)].scale;
    return p == kNone ? local : WorldOf(p).scale * local;
  }
  static bool IsStale(Slot s) { return At(s).stale[Index(s)] != 0; }
  // Asks the cache for what a SetLocal* on `s` reads: the local pose, the stale mark and the links.
  static void PrefetchLocal(Slot s) {
    if ((s >> kBlockBits) >= blockCount) return;  // a slot given back past a trim
    const Block& b = At(s);
    Prefetch(&b.local[Index(s)]);
    Prefetch(&b.stale[Index(s)]);
    Prefetch(&b.node[Index(s)]);
  }
  // And for the links alone (HasChildren, Parent).
  static void PrefetchLinks(Slot s) {
    if ((s >> kBlockBits) < blockCount) Prefetch(&At(s).node[Index(s)]);
  }

  // Slots in use, and blocks held (for tests and memory figures).
  static std::size_t LiveCount();
  static std::size_t BlockCount();
  // Gives back the blocks past the last slot in use (after many objects died at once).
  static void Trim();

 private:
  static constexpr unsigned kBlockBits = 10;
  static constexpr Slot kBlockSize = Slot{1} << kBlockBits;

  struct Node {
    Slot parent = kNone;
    Slot firstChild = kNone;
    Slot next = kNone;  // siblings, in no particular order
    Slot prev = kNone;
  };
  struct Block {
    Node node[kBlockSize];
    std::uint8_t stale[kBlockSize];
    Local local[kBlockSize];
    World world[kBlockSize];
  };
  // Constant-initialised and never destroyed: objects held in statics may die after any
  // static with a destructor would, and must still find their slots.
  static inline Block** blocks = nullptr;
  static inline std::size_t blockCount = 0;

  static Block& At(Slot s) { return *blocks[s >> kBlockBits]; }
  static std::uint32_t Index(Slot s) { return s & (kBlockSize - 1); }
  static void MarkStale(Block& b, Slot s) {
    if (!b.stale[Index(s)]) MarkSubtree(s);
  }
  static void MarkSubtree(Slot s);
  static void Refresh(Slot s);
  static void Unlink(Slot s);
};

}  // namespace sky
