#pragma once
#include <cstdint>
#include <vector>

namespace sky {

// A UV sphere of diameter 1 around the origin: position, normal and uv per vertex (8 floats).
// u runs with longitude from +X towards +Z, v from the south pole (0) to the north pole (1),
// matching the equirectangular maps of ProceduralTextures.
struct SphereMesh {
  std::vector<float> vertices;
  std::vector<std::uint32_t> indices;

  static SphereMesh Make(int slices = 48, int stacks = 24);
};

}  // namespace sky
