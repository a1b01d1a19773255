#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Math.h"

namespace sky {

// Finds every pair of overlapping spheres with a hierarchy of uniform grids: each sphere sits in
// the cell of its centre on the level whose cells are at least twice its diameter, and looks
// for partners in the 8 nearest cells of its own and every coarser occupied level. The spheres
// are copied into cell order (cells along a Morton curve, sorted by radix), so a cell's members
// and its neighbours lie close together in memory and the cost stays about linear with the
// number of spheres even past the caches, whatever their mix of sizes. The coarsest levels, when
// they hold only a few spheres (a star and its planets among thousands of satellites), are not
// probed cell by cell: every finer sphere tests their few members directly. Buffers are kept
// between calls, so a steady scene allocates nothing per step. Spheres with a non-finite
// centre or radius touch nothing.
class BroadPhase {
 public:
  struct Sphere {
    Vec3 center{0.f};
    float radius = 0.f;
  };
  using Pair = std::pair<std::uint32_t, std::uint32_t>;  // indices, first < second

  // Pairs whose spheres touch or overlap, sorted.
  void FindPairs(const std::vector<Sphere>& spheres, std::vector<Pair>& out);
  // The same pairs handed to `visit` as they are found, in no order, some perhaps twice: for a
  // caller that keeps its own record and need not hold them all at once. The search ends early
  // once `visit` returns false.
  using Visit = bool (*)(void* context, std::uint32_t first, std::uint32_t second);
  void ForEachPair(const std::vector<Sphere>& spheres, Visit visit, void* context);
  // Gives back buffer room far beyond what the last call used (after many spheres went).
  void Trim();
  // The same answer by testing every pair, for checks.
  static void BruteForce(const std::vector<Sphere>& spheres, std::vector<Pair>& out);
  static bool Overlap(const Sphere& a, const Sphere& b);

 private:
  // A cell's key packs its level and the Morton code of its coordinates modulo 2^19. Cells far
  // apart may share a key; that only adds candidates, which the exact overlap test throws out.
  struct Slot {
    std::uint64_t key;
    std::uint32_t first;  // the cell's first sphere in `members`
    std::uint32_t count;  // 0: empty slot
  };
  // A sphere in cell order, with what the search reads of it side by side.
  struct Member {
    Vec3 center;
    float radius;
    std::uint32_t index;  // into the caller's spheres
    std::int32_t level;
  };
  struct Order {
    std::uint64_t sortKey;  // level, then the cell's Morton code: one value per cell
    std::uint64_t key;      // the cell's key
    std::uint32_t index;
    std::int32_t level;
  };
  struct Coords {
    std::int64_t x, y, z;
  };
  // A level whose occupied cells fill most of their bounding box is looked up in a dense grid
  // over that box instead of the table: the cells next to each other in space are then next to
  // each other in memory, and a sphere's neighbours cost no hashing and no probing.
  struct Span {
    std::uint32_t first = 0;
    std::uint32_t count = 0;  // 0: empty cell
  };
  struct Grid {
    Coords lo{0, 0, 0}, hi{0, 0, 0};  // occupied cells, inclusive
    std::int64_t nx = 0, ny = 0, nz = 0;
    std::vector<Span> cells;  // x fastest, then y, then z; empty unless the level is dense
  };
  const Span* GridCell(const Grid& g, std::int64_t x, std::int64_t y, std::int64_t z) const {
    const std::int64_t ix = x - g.lo.x, iy = y - g.lo.y, iz = z - g.lo.z;
    if (ix < 0 || iy < 0 || iz < 0 || ix >= g.nx || iy >= g.ny || iz >= g.nz) return nullptr;
    const Span& s = g.cells[static_cast<std::size_t>(ix + g.nx * (iy + g.ny * iz))];
    return s.count ? &s : nullptr;
  }

  Coords CellOf(Vec3 p, int level) const;
  static std::uint64_t Key(std::int64_t x, std::int64_t y, std::int64_t z, int level);
  const Slot* Find(std::uint64_t key) const;
  void SortByCell();
  // Files the spheres in cells; false when fewer than two can touch.
  bool Prepare(const std::vector<Sphere>& spheres);
  // Calls sink(first, second) per touching pair until it returns false; true when a pair may
  // have come twice.
  template <class Sink>
  bool Search(Sink&& sink) const;

  std::vector<Slot> table;              // open addressing, size a power of two
  std::vector<Order> order, orderSwap;  // radix sort buffers
  std::vector<Member> members;          // spheres in cell order
  std::vector<Member> direct;           // members of the direct levels, by level
  std::vector<int> levels;              // occupied levels searched by cell, ascending
  std::vector<double> cellSize;         // per level
  std::vector<double> widest;           // per level, the largest radius filed there
  std::vector<Grid> grids;              // per level
  std::vector<float> scratch;
  std::vector<std::uint64_t> occupied;  // a bit per hashed cell: may hold one, or surely not
  std::size_t mask = 0;
  std::uint64_t bitMask = 0;
};

}  // namespace sky
