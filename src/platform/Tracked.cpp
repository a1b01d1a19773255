#include "platform/Tracked.h"

#include <algorithm>
#include <vector>

#include "platform/Prefetch.h"

namespace sky {

namespace {
struct Slot {
  Tracked* target = nullptr;
  std::uint32_t generation = 1;
};
struct Table {
  std::vector<Slot> slots{1};  // slot 0 stays empty
  std::vector<std::uint32_t> free;
  std::uint32_t live = 0;
  // Generation of slots added at the end: above every generation a trimmed slot reached, so a
  // stale handle to a trimmed index never names the slot's next owner.
  std::uint32_t freshGeneration = 1;
};
// Never destroyed: assets held in other statics (textures, clips) die after any function-local
// static would, and their slots must still be there to release.
Table& TheTable() {
  static Table* table = new Table;
  return *table;
}

Handle Acquire(Tracked* t) {
  Table& table = TheTable();
  std::uint32_t index;
  if (!table.free.empty()) {
    index = table.free.back();
    table.free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(table.slots.size());
    table.slots.push_back({nullptr, table.freshGeneration});
  }
  table.slots[index].target = t;
  ++table.live;
  return {index, table.slots[index].generation};
}
}  // namespace

Tracked::Tracked() : handle(Acquire(this)) {}
Tracked::Tracked(const Tracked&) : handle(Acquire(this)) {}

Tracked::~Tracked() {
  Table& table = TheTable();
  Slot& slot = table.slots[handle.index];
  slot.target = nullptr;
  ++slot.generation;  // every handle to this instance is stale from now on
  table.free.push_back(handle.index);
  --table.live;
}

Tracked* Tracked::Resolve(Handle h) {
  Table& table = TheTable();
  if (h.index == 0 || h.index >= table.slots.size()) return nullptr;  // empty or foreign
  const Slot& slot = table.slots[h.index];
  if (slot.generation != h.generation) return nullptr;  // target destroyed, slot maybe reused
  return slot.target;
}

void Tracked::PrefetchEntry(Handle h) {
  const Table& table = TheTable();
  if (h.index < table.slots.size()) Prefetch(&table.slots[h.index]);
}

std::uint32_t Tracked::LiveCount() { return TheTable().live; }

void Tracked::TrimTable() {
  Table& table = TheTable();
  std::size_t end = table.slots.size();
  while (end > 1 && !table.slots[end - 1].target) {
    table.freshGeneration = std::max(table.freshGeneration, table.slots[end - 1].generation + 1);
    --end;
  }
  if (end == table.slots.size()) return;
  table.slots.resize(end);
  table.slots.shrink_to_fit();
  std::erase_if(table.free, [end](std::uint32_t i) { return i >= end; });
  table.free.shrink_to_fit();
}

}  // namespace sky
