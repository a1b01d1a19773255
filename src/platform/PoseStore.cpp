#include "platform/PoseStore.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace sky {

namespace {
struct FreeSlots {
  std::vector<PoseStore::Slot> heap;  // a min-heap: the lowest free slot is taken first
  std::size_t live = 0;
  std::size_t slots = 0;  // handed out at least once, from 0 up
};
// Never destroyed, as the blocks are not.
FreeSlots& Free() {
  static FreeSlots* free = new FreeSlots;
  return *free;
}
}  // namespace

PoseStore::Slot PoseStore::Acquire() {
  FreeSlots& f = Free();
  Slot s;
  if (!f.heap.empty()) {
    std::pop_heap(f.heap.begin(), f.heap.end(), std::greater<>{});
    s = f.heap.back();
    f.heap.pop_back();
  } else {
    s = static_cast<Slot>(f.slots++);
    const std::size_t block = s >> kBlockBits;
    if (block >= blockCount) {
      // The table of blocks moves; the blocks, and every pose in them, never do.
      auto** grown = new Block*[block + 1];
      std::copy(blocks, blocks + blockCount, grown);
      grown[block] = new Block;
      delete[] blocks;
      blocks = grown;
      blockCount = block + 1;
    }
  }
  ++f.live;
  Block& b = At(s);
  const std::uint32_t i = Index(s);
  b.node[i] = Node{};
  b.local[i] = Local{};
  b.stale[i] = 1;
  return s;
}

void PoseStore::Release(Slot s) {
  Unlink(s);
  // Children left (a tree torn down parent first) become roots, never pointing back here.
  Block& b = At(s);
  for (Slot c = b.node[Index(s)].firstChild; c != kNone;) {
    Node& child = At(c).node[Index(c)];
    const Slot next = child.next;
    child.parent = child.next = child.prev = kNone;
    c = next;
  }
  b.node[Index(s)] = Node{};
  b.stale[Index(s)] = 1;
  FreeSlots& f = Free();
  f.heap.push_back(s);
  std::push_heap(f.heap.begin(), f.heap.end(), std::greater<>{});
  --f.live;
}

void PoseStore::Unlink(Slot s) {
  Node& n = At(s).node[Index(s)];
  if (n.parent == kNone) return;
  if (n.prev != kNone) {
    At(n.prev).node[Index(n.prev)].next = n.next;
  } else {
    At(n.parent).node[Index(n.parent)].firstChild = n.next;
  }
  if (n.next != kNone) At(n.next).node[Index(n.next)].prev = n.prev;
  n.parent = n.next = n.prev = kNone;
}

void PoseStore::SetParent(Slot s, Slot parent) {
  Unlink(s);
  if (parent != kNone) {
    Node& p = At(parent).node[Index(parent)];
    Node& n = At(s).node[Index(s)];
    n.parent = parent;
    n.next = p.firstChild;
    if (p.firstChild != kNone) At(p.firstChild).node[Index(p.firstChild)].prev = s;
    p.firstChild = s;
  }
  Block& b = At(s);
  b.stale[Index(s)] = 0;  // so the whole subtree is marked, whatever it was before
  MarkSubtree(s);
}

void PoseStore::MarkSubtree(Slot s) {
  Block& b = At(s);
  b.stale[Index(s)] = 1;
  for (Slot c = b.node[Index(s)].firstChild; c != kNone;) {
    Block& cb = At(c);
    if (!cb.stale[Index(c)]) MarkSubtree(c);
    c = cb.node[Index(c)].next;
  }
}

void PoseStore::Refresh(Slot s) {
  // The same products, in the same order, as a walk to the root would make.
  Block& b = At(s);
  const std::uint32_t i = Index(s);
  const Local& l = b.local[i];
  World& w = b.world[i];
  const Mat4 local = TRS(l.position, l.rotation, l.scale);
  const Slot p = b.node[i].parent;
  if (p != kNone) {
    const World& up = WorldOf(p);
    w.matrix = up.matrix * local;
    w.rotation = up.rotation * l.rotation;
    w.scale = up.scale * l.scale;
  } else {
    w.matrix = local;
    w.rotation = l.rotation;
    w.scale = l.scale;
  }
  b.stale[i] = 0;
}

std::size_t PoseStore::LiveCount() { return Free().live; }
std::size_t PoseStore::BlockCount() { return blockCount; }

void PoseStore::Trim() {
  FreeSlots& f = Free();
  if (f.slots == 0) return;
  // The highest slot in use bounds the blocks kept.
  std::vector<std::uint8_t> used(f.slots, 1);
  for (Slot s : f.heap) used[s] = 0;
  std::size_t end = f.slots;
  while (end > 0 && !used[end - 1]) --end;
  const std::size_t keepBlocks = (end + kBlockSize - 1) >> kBlockBits;
  if (keepBlocks == blockCount) return;
  for (std::size_t i = keepBlocks; i < blockCount; ++i) delete blocks[i];
  blockCount = keepBlocks;
  f.slots = std::min(f.slots, keepBlocks << kBlockBits);
  std::erase_if(f.heap, [&](Slot s) { return s >= f.slots; });
  std::make_heap(f.heap.begin(), f.heap.end(), std::greater<>{});
  f.heap.shrink_to_fit();
}

}  // namespace sky
