#pragma once
#include <cstdint>
#include <memory>

#include "platform/render/Texture.h"

namespace sky {

// Textures the game draws with, made by code rather than shipped as art. Sphere maps are
// equirectangular (width = 2 x height); the same seed gives the same picture.
class ProceduralTextures {
 public:
  static std::unique_ptr<Texture> SolidWhite();
  static std::unique_ptr<Texture> Circle(int size = 64);        // white disc, soft edge, clear outside
  static std::unique_ptr<Texture> SoftParticle(int size = 64);  // radial falloff for billboards
  static std::unique_ptr<Texture> Star(int height = 128, std::uint32_t seed = 1);
  static std::unique_ptr<Texture> RockyPlanet(int height = 256, std::uint32_t seed = 2);
  static std::unique_ptr<Texture> GasPlanet(int height = 256, std::uint32_t seed = 3);
  static std::unique_ptr<Texture> IcyMoon(int height = 256, std::uint32_t seed = 4);

  // Seamless value noise on the sphere (fractal, `octaves` layers), about 0..1.
  static float SphereNoise(Vec3 unitDirection, float frequency, int octaves, std::uint32_t seed);

 private:
  ProceduralTextures() = delete;
};

}  // namespace sky
