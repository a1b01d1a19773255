#include "platform/Tracked.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace sky {

namespace {
// One word a slot: the live target, or, while the slot is free, the generation its next owner
// gets, shifted up with the low bit set (a target's address never has it). The target keeps its
// own generation in its handle, so a slot needs no room for one beside the pointer.
using Word = std::uint64_t;
constexpr bool IsFree(Word w) { return (w & 1u) != 0; }
constexpr Word FreeWord(std::uint32_t nextGeneration) { return (Word{nextGeneration} << 1) | 1u; }
constexpr std::uint32_t NextGeneration(Word w) { return static_cast<std::uint32_t>(w >> 1); }

struct Table {
  std::vector<Word> slots{FreeWord(1)};  // slot 0 stays empty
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
  std::uint32_t generation;
  if (!table.free.empty()) {
    index = table.free.back();
    table.free.pop_back();
    generation = NextGeneration(table.slots[index]);
  } else {
    index = static_cast<std::uint32_t>(table.slots.size());
    generation = table.freshGeneration;
    table.slots.push_back(FreeWord(generation));
  }
  table.slots[index] = static_cast<Word>(reinterpret_cast<std::uintptr_t>(t));
  ++table.live;
  return {index, generation};
}
}  // namespace

Tracked::Tracked() : handle(Acquire(this)) {}
Tracked::Tracked(const Tracked&) : handle(Acquire(this)) {}

Tracked::~Tracked() {
  Table& table = TheTable();
  // Every handle to this instance is stale from now on.
  table.slots[handle.index] = FreeWord(handle.generation + 1);
  table.free.push_back(handle.index);
  --table.live;
}

Tracked* Tracked::Resolve(Handle h) {
  Table& table = TheTable();
  if (h.index == 0 || h.index >= table.slots.size()) return nullptr;  // empty or foreign
  const Word w = table.slots[h.index];
  if (IsFree(w)) return nullptr;  // target destroyed
  Tracked* target = reinterpret_cast<Tracked*>(static_cast<std::uintptr_t>(w));
  // A later owner of the slot: the handle's target was destroyed.
  return target->handle.generation == h.generation ? target : nullptr;
}

std::uint32_t Tracked::LiveCount() { return TheTable().live; }

void Tracked::TrimTable() {
  Table& table = TheTable();
  std::size_t end = table.slots.size();
  while (end > 1 && IsFree(table.slots[end - 1])) {
    table.freshGeneration = std::max(table.freshGeneration, NextGeneration(table.slots[end - 1]) + 1);
    --end;
  }
  if (end == table.slots.size()) return;
  table.slots.resize(end);
  table.slots.shrink_to_fit();
  std::erase_if(table.free, [end](std::uint32_t i) { return i >= end; });
  table.free.shrink_to_fit();
}

}  // namespace sky
