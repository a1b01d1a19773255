#include "platform/render/SphereMesh.h"

#include <algorithm>
#include <cmath>

namespace sky {

SphereMesh SphereMesh::Make(int slices, int stacks) {
  slices = std::max(3, slices);
  stacks = std::max(2, stacks);
  constexpr float pi = 3.14159265f;
  SphereMesh m;
  m.vertices.reserve(static_cast<std::size_t>((slices + 1) * (stacks + 1)) * 8u);
  for (int j = 0; j <= stacks; ++j) {
    float v = static_cast<float>(j) / static_cast<float>(stacks);
    float lat = (v - 0.5f) * pi;
    for (int i = 0; i <= slices; ++i) {
      float u = static_cast<float>(i) / static_cast<float>(slices);
      float lon = u * 2.f * pi;
      float nx = std::cos(lat) * std::cos(lon), ny = std::sin(lat), nz = std::cos(lat) * std::sin(lon);
      m.vertices.insert(m.vertices.end(), {0.5f * nx, 0.5f * ny, 0.5f * nz, nx, ny, nz, u, v});
    }
  }
  auto at = [&](int i, int j) { return static_cast<std::uint32_t>(j * (slices + 1) + i); };
  for (int j = 0; j < stacks; ++j) {
    for (int i = 0; i < slices; ++i) {
      std::uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      // Clockwise seen from outside in the game's left-handed frame.
      m.indices.insert(m.indices.end(), {a, d, b, b, d, c});
    }
  }
  return m;
}

}  // namespace sky
