#include "platform/physics/BroadPhase.h"

#include <algorithm>

namespace sky {

bool BroadPhase::Overlap(const Sphere& a, const Sphere& b) {
  Vec3 d = a.center - b.center;
  float r = a.radius + b.radius;
  return glm::dot(d, d) <= r * r;
}

void BroadPhase::FindPairs(const std::vector<Sphere>& spheres, std::vector<Pair>& out) {
  out.clear();
  std::size_t n = spheres.size();
  if (n < 2) return;
  // Sweep along the axis where the centres spread the most: fewest false overlaps.
  Vec3 mean(0.f), sq(0.f);
  for (const Sphere& s : spheres) {
    mean += s.center;
    sq += s.center * s.center;
  }
  mean /= static_cast<float>(n);
  Vec3 var = sq / static_cast<float>(n) - mean * mean;
  int axis = var.x >= var.y && var.x >= var.z ? 0 : (var.y >= var.z ? 1 : 2);

  entries.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    float c = spheres[i].center[axis], r = spheres[i].radius;
    entries[i] = {c - r, c + r, static_cast<std::uint32_t>(i)};
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.min < b.min; });
  for (std::size_t i = 0; i < n; ++i) {
    const Entry& e = entries[i];
    for (std::size_t j = i + 1; j < n && entries[j].min <= e.max; ++j) {
      std::uint32_t a = e.index, b = entries[j].index;
      if (Overlap(spheres[a], spheres[b])) out.emplace_back(std::min(a, b), std::max(a, b));
    }
  }
  std::sort(out.begin(), out.end());
}

void BroadPhase::BruteForce(const std::vector<Sphere>& spheres, std::vector<Pair>& out) {
  out.clear();
  for (std::uint32_t a = 0; a < spheres.size(); ++a)
    for (std::uint32_t b = a + 1; b < spheres.size(); ++b)
      if (Overlap(spheres[a], spheres[b])) out.emplace_back(a, b);
}

}  // namespace sky
