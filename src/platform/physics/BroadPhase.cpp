#include "platform/physics/BroadPhase.h"

#include <algorithm>
#include <cmath>

namespace sky {

namespace {
constexpr int kMaxLevels = 40;
constexpr double kCoordLimit = 4.0e18;  // cell coordinates stay well inside int64
constexpr std::uint64_t kEmpty = ~std::uint64_t{0};

bool Finite(const BroadPhase::Sphere& s) {
  return std::isfinite(s.center.x) && std::isfinite(s.center.y) && std::isfinite(s.center.z) && std::isfinite(s.radius);
}

std::int64_t CellCoord(double v, double size) {
  return static_cast<std::int64_t>(std::clamp(std::floor(v / size), -kCoordLimit, kCoordLimit));
}

std::uint64_t Mix(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return h;
}
}  // namespace

bool BroadPhase::Overlap(const Sphere& a, const Sphere& b) {
  Vec3 d = a.center - b.center;
  float r = std::abs(a.radius) + std::abs(b.radius);
  return glm::dot(d, d) <= r * r;
}

BroadPhase::Coords BroadPhase::CellOf(Vec3 p, int level) const {
  double size = cellSize[static_cast<std::size_t>(level)];
  return {CellCoord(p.x, size), CellCoord(p.y, size), CellCoord(p.z, size)};
}

std::uint64_t BroadPhase::Key(std::int64_t x, std::int64_t y, std::int64_t z, int level) {
  constexpr std::uint64_t m = (1u << 19) - 1;
  return (static_cast<std::uint64_t>(level) << 57) | ((static_cast<std::uint64_t>(x) & m) << 38) |
         ((static_cast<std::uint64_t>(y) & m) << 19) | (static_cast<std::uint64_t>(z) & m);
}

std::int32_t BroadPhase::Find(std::uint64_t key) const {
  for (std::size_t s = Mix(key) & mask;; s = (s + 1) & mask) {
    const Slot& slot = table[s];
    if (slot.key == key) return slot.head;
    if (slot.key == kEmpty) return -1;
  }
}

void BroadPhase::FindPairs(const std::vector<Sphere>& spheres, std::vector<Pair>& out) {
  out.clear();
  const std::size_t n = spheres.size();
  if (n < 2) return;

  // Cells are at least twice the diameter of the spheres filed in them, so two touching spheres
  // are less than half a cell apart on the coarser one's level: of the 27 neighbouring cells
  // only the 8 on the side of the centre's half can hold a partner. Level 0 fits the median
  // sphere, so most spheres share one level; each level doubles.
  scratch.clear();
  float largest = 0.f;
  for (const Sphere& s : spheres) {
    if (!Finite(s)) continue;
    float d = 4.f * std::abs(s.radius);
    scratch.push_back(d);
    largest = std::max(largest, d);
  }
  if (scratch.size() < 2) return;
  auto mid = scratch.begin() + static_cast<std::ptrdiff_t>(scratch.size() / 2);
  std::nth_element(scratch.begin(), mid, scratch.end());
  double base = std::max<double>({*mid, largest * std::ldexp(1.0, -(kMaxLevels - 2)), 1e-6});
  cellSize.resize(kMaxLevels);
  for (int l = 0; l < kMaxLevels; ++l) cellSize[static_cast<std::size_t>(l)] = base * std::ldexp(1.0, l);

  std::size_t capacity = 16;
  while (capacity < n * 2) capacity <<= 1;
  table.assign(capacity, Slot{kEmpty, -1, 0});
  mask = capacity - 1;
  next.assign(n, -1);
  levelOf.assign(n, -1);
  std::uint64_t used = 0;

  for (std::size_t i = 0; i < n; ++i) {
    const Sphere& s = spheres[i];
    if (!Finite(s)) continue;
    double d = 4.0 * std::abs(static_cast<double>(s.radius));
    int level = d <= base ? 0 : std::clamp(static_cast<int>(std::ceil(std::log2(d / base))), 0, kMaxLevels - 1);
    while (level + 1 < kMaxLevels && cellSize[static_cast<std::size_t>(level)] < d) ++level;  // rounding
    levelOf[i] = static_cast<std::int8_t>(level);
    used |= std::uint64_t{1} << level;
    Coords c = CellOf(s.center, level);
    std::uint64_t key = Key(c.x, c.y, c.z, level);
    for (std::size_t slot = Mix(key) & mask;; slot = (slot + 1) & mask) {
      Slot& cell = table[slot];
      if (cell.key == kEmpty) {
        cell = {key, static_cast<std::int32_t>(i), 0};
        break;
      }
      if (cell.key == key) {
        next[i] = cell.head;
        cell.head = static_cast<std::int32_t>(i);
        break;
      }
    }
  }
  levels.clear();
  for (int l = 0; l < kMaxLevels; ++l)
    if (used & (std::uint64_t{1} << l)) levels.push_back(l);

  // Each pair is found from its finer sphere (and, on a shared level, from the lower index).
  bool sharedKeys = false;
  for (std::size_t i = 0; i < n; ++i) {
    int own = levelOf[i];
    if (own < 0) continue;
    const Sphere& a = spheres[i];
    const auto ui = static_cast<std::uint32_t>(i);
    for (int level : levels) {
      if (level < own) continue;
      double size = cellSize[static_cast<std::size_t>(level)];
      Coords c = CellOf(a.center, level);
      // The neighbour on the side of the half of the cell the centre is in, per axis.
      auto side = [&](float v, std::int64_t cell) {
        return static_cast<double>(v) - static_cast<double>(cell) * size < size * 0.5 ? -1 : 1;
      };
      const std::int64_t sx = side(a.center.x, c.x), sy = side(a.center.y, c.y), sz = side(a.center.z, c.z);
      std::uint64_t seen[8];
      int keys = 0;
      for (int k = 0; k < 8; ++k) {
        std::uint64_t key = Key(c.x + ((k & 1) ? sx : 0), c.y + ((k & 2) ? sy : 0), c.z + ((k & 4) ? sz : 0), level);
        // Wrapped coordinates can make two neighbours one key: visit it once.
        if (std::find(seen, seen + keys, key) != seen + keys) {
          sharedKeys = true;
          continue;
        }
        seen[keys++] = key;
        for (std::int32_t j = Find(key); j >= 0; j = next[static_cast<std::size_t>(j)]) {
          auto uj = static_cast<std::uint32_t>(j);
          if (level == own && uj <= ui) continue;
          if (Overlap(a, spheres[uj])) out.emplace_back(std::min(ui, uj), std::max(ui, uj));
        }
      }
    }
  }
  std::sort(out.begin(), out.end());
  if (sharedKeys) out.erase(std::unique(out.begin(), out.end()), out.end());
}

void BroadPhase::BruteForce(const std::vector<Sphere>& spheres, std::vector<Pair>& out) {
  out.clear();
  for (std::uint32_t a = 0; a < spheres.size(); ++a) {
    if (!Finite(spheres[a])) continue;
    for (std::uint32_t b = a + 1; b < spheres.size(); ++b)
      if (Finite(spheres[b]) && Overlap(spheres[a], spheres[b])) out.emplace_back(a, b);
  }
}

}  // namespace sky
