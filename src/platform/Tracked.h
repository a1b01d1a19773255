#pragma once
#include <cstdint>
#include <string>

namespace sky {

class Object;

// A slot in the handle table: index 0 is never used, so a zero handle is empty.
struct Handle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool operator==(const Handle&) const = default;
};

// Base of everything a Ref can point at. Each instance owns one slot of a global table;
// the slot's generation moves on when the instance dies, so stale handles resolve to nothing.
class Tracked {
 public:
  Tracked();
  // A copy is a new thing with a slot of its own.
  Tracked(const Tracked&);
  Tracked& operator=(const Tracked&) { return *this; }
  virtual ~Tracked();

  Handle GetHandle() const { return handle; }
  // The object this thing belongs to (itself for an Object), for paths in dumps and remapping.
  virtual Object* OwnerObject() = 0;
  // How a dump names a target that is not part of the scene tree (an asset such as a clip).
  virtual std::string AssetName() const { return {}; }

  static Tracked* Resolve(Handle h);
  // Asks the cache for the table entry Resolve(h) will read.
  static void PrefetchEntry(Handle h);
  static std::uint32_t LiveCount();
  // Gives back the table's room past the last live slot (after many things died at once).
  static void TrimTable();

 private:
  Handle handle;
};

}  // namespace sky
