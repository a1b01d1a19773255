#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Math.h"

namespace sky {

// Finds every pair of overlapping spheres with a hierarchy of uniform grids: each sphere sits in
// the cell of its centre on the level whose cells are at least twice its diameter, and looks
// for partners in the 8 nearest cells of its own and every coarser occupied level. The cost
// grows about linearly with the number of spheres, whatever their mix of sizes. Buffers are
// kept between calls, so a steady scene allocates nothing per step. Spheres with a non-finite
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
  // The same answer by testing every pair, for checks.
  static void BruteForce(const std::vector<Sphere>& spheres, std::vector<Pair>& out);
  static bool Overlap(const Sphere& a, const Sphere& b);

 private:
  // A cell's key packs its level and its coordinates modulo 2^19. Cells far apart may share
  // a key; that only adds candidates, which the exact overlap test throws out.
  struct Slot {
    std::uint64_t key;
    std::int32_t head;  // first sphere in the cell; -1: empty slot
    std::int32_t unused;
  };
  struct Coords {
    std::int64_t x, y, z;
  };

  Coords CellOf(Vec3 p, int level) const;
  static std::uint64_t Key(std::int64_t x, std::int64_t y, std::int64_t z, int level);
  std::int32_t Find(std::uint64_t key) const;

  std::vector<Slot> table;             // open addressing, size a power of two
  std::vector<std::int32_t> next;      // next sphere in the same cell
  std::vector<std::int8_t> levelOf;    // -1: left out
  std::vector<int> levels;             // occupied levels, ascending
  std::vector<double> cellSize;        // per level
  std::vector<float> scratch;
  std::size_t mask = 0;
};

}  // namespace sky
