#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Math.h"

namespace sky {

// Finds every pair of overlapping spheres by sort and sweep along the axis of widest spread:
// about n log n for the sort plus the true pairs. Buffers are kept between calls, so a steady
// scene allocates nothing per step.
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
  struct Entry {
    float min, max;
    std::uint32_t index;
  };
  std::vector<Entry> entries;
};

}  // namespace sky
