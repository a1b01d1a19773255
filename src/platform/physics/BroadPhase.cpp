#include "platform/physics/BroadPhase.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Memory.h"

namespace sky {

namespace {
constexpr int kMaxLevels = 40;
// A level this sparse is tested member by member: cheaper than 8 hashed probes per sphere.
constexpr std::size_t kDirectPerLevel = 8;
constexpr std::size_t kDirectTotal = 32;
constexpr double kCoordLimit = 4.0e18;  // cell coordinates stay well inside int64
constexpr std::int64_t kCoordHalvable = std::int64_t{1} << 61;  // below the clamp
constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
// A level is kept in a dense grid when its cells' box holds at most this many cells a sphere.
constexpr std::int64_t kDenseCellsPerSphere = 8;
constexpr std::int64_t kDenseMinCells = 64;

bool Finite(const BroadPhase::Sphere& s) {
  return std::isfinite(s.center.x) && std::isfinite(s.center.y) && std::isfinite(s.center.z) && std::isfinite(s.radius);
}

std::int64_t CellCoord(double v, double size) {
  return static_cast<std::int64_t>(std::clamp(std::floor(v / size), -kCoordLimit, kCoordLimit));
}

// The low 19 bits of v spread to every third bit.
std::uint64_t Spread(std::uint64_t v) {
  v &= 0x7ffff;
  v = (v | v << 32) & 0x1f00000000ffffull;
  v = (v | v << 16) & 0x1f0000ff0000ffull;
  v = (v | v << 8) & 0x100f00f00f00f00full;
  v = (v | v << 4) & 0x10c30c30c30c30c3ull;
  v = (v | v << 2) & 0x1249249249249249ull;
  return v;
}

// Spread's inverse: every third bit from the lowest, packed into the low 19 bits.
std::uint64_t Compact(std::uint64_t v) {
  v &= 0x1249249249249249ull & ((std::uint64_t{1} << 57) - 1);
  v = (v | v >> 2) & 0x10c30c30c30c30c3ull;
  v = (v | v >> 4) & 0x100f00f00f00f00full;
  v = (v | v >> 8) & 0x1f0000ff0000ffull;
  v = (v | v >> 16) & 0x1f00000000ffffull;
  v = (v | v >> 32) & 0x7ffff;
  return v;
}
constexpr std::int64_t kKeyPeriod = std::int64_t{1} << 19;  // cell coordinates in a key wrap here

// The bits of each axis in a key, below the level.
constexpr std::uint64_t kAxisX = 0x1249249249249249ull & ((std::uint64_t{1} << 57) - 1);
constexpr std::uint64_t kAxisY = kAxisX << 1;
constexpr std::uint64_t kAxisZ = kAxisX << 2;

// One step along one axis of a Morton code, wrapping as the coordinates do.
std::uint64_t Step(std::uint64_t code, std::uint64_t axis, std::int64_t dir) {
  std::uint64_t along = dir > 0 ? ((code | ~axis) + 1) & axis : ((code & axis) - 1) & axis;
  return along;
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
  return static_cast<std::uint64_t>(level) << 57 | Spread(static_cast<std::uint64_t>(x)) |
         Spread(static_cast<std::uint64_t>(y)) << 1 | Spread(static_cast<std::uint64_t>(z)) << 2;
}

const BroadPhase::Slot* BroadPhase::Find(std::uint64_t key) const {
  const std::uint64_t h = Mix(key);
  // Most neighbour cells are empty: a bit per cell, small enough to stay in the cache, says so
  // without touching the table.
  const std::uint64_t bit = (h >> 40) & bitMask;
  if (!(occupied[bit >> 6] >> (bit & 63) & 1)) return nullptr;
  for (std::size_t s = h & mask;; s = (s + 1) & mask) {
    const Slot& slot = table[s];
    if (slot.key == key) return &slot;
    if (slot.key == kEmpty) return nullptr;
  }
}

// Least significant digit first, 11 bits a pass; a pass whose digit is the same everywhere (the
// level bits, mostly) is skipped.
void BroadPhase::SortByCell() {
  constexpr int kBits = 11;
  constexpr std::size_t kBuckets = std::size_t{1} << kBits;
  std::size_t counts[kBuckets];
  orderSwap.resize(order.size());
  for (int shift = 0; shift < 64; shift += kBits) {
    std::fill(counts, counts + kBuckets, std::size_t{0});
    for (const Order& o : order) ++counts[(o.sortKey >> shift) & (kBuckets - 1)];
    if (counts[(order.front().sortKey >> shift) & (kBuckets - 1)] == order.size()) continue;
    std::size_t sum = 0;
    for (std::size_t& c : counts) {
      std::size_t n = c;
      c = sum;
      sum += n;
    }
    for (const Order& o : order) orderSwap[counts[(o.sortKey >> shift) & (kBuckets - 1)]++] = o;
    order.swap(orderSwap);
  }
}

bool BroadPhase::Prepare(const std::vector<Sphere>& spheres) {
  order.clear();
  orderSwap.clear();
  members.clear();
  direct.clear();
  scratch.clear();
  table.clear();
  occupied.clear();
  const std::size_t n = spheres.size();
  if (n < 2) return false;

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
  if (scratch.size() < 2) return false;
  auto mid = scratch.begin() + static_cast<std::ptrdiff_t>(scratch.size() / 2);
  std::nth_element(scratch.begin(), mid, scratch.end());
  double base = std::max<double>({*mid, largest * std::ldexp(1.0, -(kMaxLevels - 2)), 1e-6});
  cellSize.resize(kMaxLevels);
  for (int l = 0; l < kMaxLevels; ++l) cellSize[static_cast<std::size_t>(l)] = base * std::ldexp(1.0, l);

  order.clear();
  std::uint64_t used = 0;
  grids.resize(kMaxLevels);
  for (Grid& g : grids) g.cells.clear();
  // Each level's box of cells, kept here while filing: the loop then writes nothing else.
  constexpr std::int64_t kFar = std::numeric_limits<std::int64_t>::max();
  std::int64_t box[kMaxLevels][6];
  for (auto& b : box) b[0] = b[1] = b[2] = kFar, b[3] = b[4] = b[5] = -kFar;
  std::size_t perLevel[kMaxLevels] = {};
  double wide[kMaxLevels] = {};
  for (std::size_t i = 0; i < n; ++i) {
    const Sphere& s = spheres[i];
    if (!Finite(s)) continue;
    double d = 4.0 * std::abs(static_cast<double>(s.radius));
    int level = d <= base ? 0 : std::clamp(static_cast<int>(std::ceil(std::log2(d / base))), 0, kMaxLevels - 1);
    while (level + 1 < kMaxLevels && cellSize[static_cast<std::size_t>(level)] < d) ++level;  // rounding
    used |= std::uint64_t{1} << level;
    Coords c = CellOf(s.center, level);
    const std::uint64_t key = Key(c.x, c.y, c.z, level);
    order.push_back({key, key, static_cast<std::uint32_t>(i), level});
    std::int64_t* b = box[level];
    b[0] = std::min(b[0], c.x), b[1] = std::min(b[1], c.y), b[2] = std::min(b[2], c.z);
    b[3] = std::max(b[3], c.x), b[4] = std::max(b[4], c.y), b[5] = std::max(b[5], c.z);
    ++perLevel[level];
    wide[level] = std::max(wide[level], d * 0.25);
  }
  widest.assign(wide, wide + kMaxLevels);
  // From the coarsest level down, sparse levels are tested directly.
  std::uint64_t directLevels = 0;
  std::size_t directCount = 0;
  for (int l = kMaxLevels - 1; l > 0; --l) {
    if (!(used & (std::uint64_t{1} << l))) continue;
    if (perLevel[l] > kDirectPerLevel || directCount + perLevel[l] > kDirectTotal) break;
    directLevels |= std::uint64_t{1} << l;
    directCount += perLevel[l];
  }
  std::uint64_t denseLevels = 0;
  for (int l = 0; l < kMaxLevels; ++l) {
    if (!((used & ~directLevels) & (std::uint64_t{1} << l))) continue;
    Grid& g = grids[static_cast<std::size_t>(l)];
    g.lo = {box[l][0], box[l][1], box[l][2]};
    g.hi = {box[l][3], box[l][4], box[l][5]};
    const std::int64_t limit = std::max<std::int64_t>(kDenseMinCells, kDenseCellsPerSphere * static_cast<std::int64_t>(perLevel[l]));
    const std::int64_t ex = g.hi.x - g.lo.x, ey = g.hi.y - g.lo.y, ez = g.hi.z - g.lo.z;
    if (ex >= limit || ey >= limit || ez >= limit) continue;  // also keeps the product in range
    if (std::max({ex, ey, ez}) >= kKeyPeriod) continue;     // cells told apart by their keys
    if ((ex + 1) * (ey + 1) * (ez + 1) > limit) continue;
    g.nx = ex + 1;
    g.ny = ey + 1;
    g.nz = ez + 1;
    g.cells.assign(static_cast<std::size_t>(g.nx * g.ny * g.nz), Span{});
    denseLevels |= std::uint64_t{1} << l;
  }
  // A dense level's cells go in the grid's own order, row by row: a sphere's neighbour rows are
  // then read as a few streams moving along together, which the memory system fetches ahead.
  // The keys hold the coordinates modulo the key period, which the box spans less than.
  if (denseLevels) {
    for (Order& o : order) {
      if (!(denseLevels & (std::uint64_t{1} << o.level))) continue;
      const Grid& g = grids[static_cast<std::size_t>(o.level)];
      auto along = [&](std::uint64_t axis, std::int64_t lo) {
        return static_cast<std::int64_t>((Compact(o.key >> axis) - static_cast<std::uint64_t>(lo)) & (kKeyPeriod - 1));
      };
      const std::int64_t cell = along(0, g.lo.x) + g.nx * (along(1, g.lo.y) + g.ny * along(2, g.lo.z));
      o.sortKey = static_cast<std::uint64_t>(o.level) << 57 | static_cast<std::uint64_t>(cell);
    }
  }
  SortByCell();
  members.resize(order.size());
  std::size_t cells = 0;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const Order& o = order[k];
    const Sphere& s = spheres[o.index];
    members[k] = {s.center, s.radius, o.index, o.level};
    if (denseLevels & (std::uint64_t{1} << o.level)) continue;
    if (k == 0 || order[k - 1].sortKey != o.sortKey) ++cells;
  }
  std::size_t capacity = 16;
  while (capacity < cells * 2) capacity <<= 1;
  table.assign(capacity, Slot{kEmpty, 0, 0});
  mask = capacity - 1;
  occupied.assign(capacity / 8, 0);  // 4 bits a slot, 8 a cell
  bitMask = capacity * 4 - 1;
  for (std::size_t k = 0; k < order.size();) {
    std::size_t end = k + 1;
    while (end < order.size() && order[end].sortKey == order[k].sortKey) ++end;
    const int level = order[k].level;
    if (denseLevels & (std::uint64_t{1} << level)) {
      // One cell: its place in the grid is in its sort key.
      Grid& g = grids[static_cast<std::size_t>(level)];
      g.cells[static_cast<std::size_t>(order[k].sortKey & ((std::uint64_t{1} << 57) - 1))] = {
          static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(end - k)};
      k = end;
      continue;
    }
    const std::uint64_t key = order[k].key;
    const std::uint64_t h = Mix(key);
    occupied[((h >> 40) & bitMask) >> 6] |= std::uint64_t{1} << (((h >> 40) & bitMask) & 63);
    std::size_t slot = h & mask;
    while (table[slot].key != kEmpty) slot = (slot + 1) & mask;  // each cell goes in once
    table[slot] = {key, static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(end - k)};
    k = end;
  }
  direct.clear();
  for (const Member& m : members)
    if (directLevels & (std::uint64_t{1} << m.level)) direct.push_back(m);
  std::sort(direct.begin(), direct.end(), [](const Member& a, const Member& b) {
    return a.level != b.level ? a.level < b.level : a.index < b.index;
  });
  levels.clear();
  for (int l = 0; l < kMaxLevels; ++l)
    if ((used & ~directLevels) & (std::uint64_t{1} << l)) levels.push_back(l);
  return true;
}

template <class Sink>
bool BroadPhase::Search(Sink&& sink) const {
  // Each pair is found from its finer sphere (and, on a shared level, from the lower index).
  // Walking in cell order keeps the cells just searched in the cache for the next sphere.
  bool sharedKeys = false;
  for (const Member& a : members) {
    const int ownLevel = a.level;
    const std::uint32_t ui = a.index;
    // Each level's cells are twice the last's, so a coarser cell is the own one halved as
    // often: exactly what dividing again would give, while no coordinate was clamped.
    Coords ownCell{0, 0, 0};
    bool halve = false;
    for (int level : levels) {
      if (level < ownLevel) continue;
      double size = cellSize[static_cast<std::size_t>(level)];
      Coords c;
      if (halve) {
        const int k = level - ownLevel;
        c = {ownCell.x >> k, ownCell.y >> k, ownCell.z >> k};
      } else {
        c = CellOf(a.center, level);
        ownCell = c;
        halve = level == ownLevel && std::max({std::abs(c.x), std::abs(c.y), std::abs(c.z)}) < kCoordHalvable;
      }
      // The neighbour on the side of the half of the cell the centre is in, per axis, and only
      // when the centre is within reach of that side: no sphere of the level is larger than
      // its widest. The reach is taken a little long for the rounding of the overlap test.
      const double reach = (std::abs(static_cast<double>(a.radius)) + widest[static_cast<std::size_t>(level)]) * 1.0001;
      int need = 0;  // a bit per axis
      auto side = [&](float v, std::int64_t cell, int bit) -> std::int64_t {
        const double off = static_cast<double>(v) - static_cast<double>(cell) * size;
        const double margin = reach + 1e-6 * std::abs(static_cast<double>(v));
        if (off < size * 0.5) {
          if (off <= margin) need |= bit;
          return -1;
        }
        if (size - off <= margin) need |= bit;
        return 1;
      };
      const std::int64_t sx = side(a.center.x, c.x, 1), sy = side(a.center.y, c.y, 2), sz = side(a.center.z, c.z, 4);
      // Tests one cell's members; false once the sink asks to stop.
      auto scan = [&](std::uint32_t first, std::uint32_t count) {
        for (const Member *b = members.data() + first, *last = b + count; b != last; ++b) {
          const std::uint32_t uj = b->index;
          if (level == ownLevel && uj <= ui) continue;
          const Vec3 dv = a.center - b->center;
          const float r = std::abs(a.radius) + std::abs(b->radius);
          if (glm::dot(dv, dv) <= r * r && !sink(std::min(ui, uj), std::max(ui, uj))) return false;
        }
        return true;
      };
      const Grid& grid = grids[static_cast<std::size_t>(level)];
      if (!grid.cells.empty()) {
        const std::int64_t xs[2] = {c.x, c.x + sx}, ys[2] = {c.y, c.y + sy}, zs[2] = {c.z, c.z + sz};
        for (int k = 0; k < 8; ++k) {
          if (k & ~need) continue;
          const Span* cell = GridCell(grid, xs[k & 1], ys[(k >> 1) & 1], zs[(k >> 2) & 1]);
          if (cell && !scan(cell->first, cell->count)) return sharedKeys;
        }
        continue;
      }
      std::uint64_t seen[8];
      int keys = 0;
      const std::uint64_t own = Key(c.x, c.y, c.z, level);
      const std::uint64_t top = own & ~(kAxisX | kAxisY | kAxisZ);
      const std::uint64_t ax[2] = {own & kAxisX, Step(own, kAxisX, sx)};
      const std::uint64_t ay[2] = {own & kAxisY, Step(own, kAxisY, sy)};
      const std::uint64_t az[2] = {own & kAxisZ, Step(own, kAxisZ, sz)};
      for (int k = 0; k < 8; ++k) {
        if (k & ~need) continue;
        const std::uint64_t key = top | ax[k & 1] | ay[(k >> 1) & 1] | az[(k >> 2) & 1];
        // Wrapped coordinates can make two neighbours one key: visit it once.
        if (std::find(seen, seen + keys, key) != seen + keys) {
          sharedKeys = true;
          continue;
        }
        seen[keys++] = key;
        const Slot* cell = Find(key);
        if (cell && !scan(cell->first, cell->count)) return sharedKeys;
      }
    }
    // The direct levels' members coarser than this sphere, or on its level with a higher index.
    for (const Member& b : direct) {
      if (b.level < ownLevel || (b.level == ownLevel && b.index <= ui)) continue;
      const Vec3 dv = a.center - b.center;
      const float r = std::abs(a.radius) + std::abs(b.radius);
      if (glm::dot(dv, dv) <= r * r && !sink(std::min(ui, b.index), std::max(ui, b.index))) return sharedKeys;
    }
  }
  return sharedKeys;
}

void BroadPhase::FindPairs(const std::vector<Sphere>& spheres, std::vector<Pair>& out) {
  out.clear();
  if (!Prepare(spheres)) return;
  const bool sharedKeys = Search([&out](std::uint32_t a, std::uint32_t b) {
    out.emplace_back(a, b);
    return true;
  });
  std::sort(out.begin(), out.end());
  if (sharedKeys) out.erase(std::unique(out.begin(), out.end()), out.end());
}

void BroadPhase::ForEachPair(const std::vector<Sphere>& spheres, Visit visit, void* context) {
  if (!Prepare(spheres)) return;
  Search([visit, context](std::uint32_t a, std::uint32_t b) { return visit(context, a, b); });
}

void BroadPhase::Trim() {
  Memory::ShrinkIfSparse(table);
  Memory::ShrinkIfSparse(order);
  Memory::ShrinkIfSparse(orderSwap);
  Memory::ShrinkIfSparse(members);
  Memory::ShrinkIfSparse(direct);
  Memory::ShrinkIfSparse(scratch);
  Memory::ShrinkIfSparse(occupied);
  for (Grid& g : grids) Memory::ShrinkIfSparse(g.cells);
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
