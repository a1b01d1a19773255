#include "platform/render/ProceduralTextures.h"

#include <algorithm>
#include <cmath>

namespace sky {

namespace {
constexpr float kPi = 3.14159265f;

std::uint32_t Hash(std::int32_t x, std::int32_t y, std::int32_t z, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9E3779B1u;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
  h = (h << 17) | (h >> 15);
  h ^= static_cast<std::uint32_t>(z) * 0x27D4EB2Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

float Lattice(std::int32_t x, std::int32_t y, std::int32_t z, std::uint32_t seed) {
  return static_cast<float>(Hash(x, y, z, seed) & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

float Smooth(float t) { return t * t * (3.f - 2.f * t); }

float ValueNoise(Vec3 p, std::uint32_t seed) {
  Vec3 f = glm::floor(p);
  auto ix = static_cast<std::int32_t>(f.x), iy = static_cast<std::int32_t>(f.y), iz = static_cast<std::int32_t>(f.z);
  Vec3 t = p - f;
  float u = Smooth(t.x), v = Smooth(t.y), w = Smooth(t.z);
  auto l = [&](int dx, int dy, int dz) { return Lattice(ix + dx, iy + dy, iz + dz, seed); };
  float x00 = glm::mix(l(0, 0, 0), l(1, 0, 0), u), x10 = glm::mix(l(0, 1, 0), l(1, 1, 0), u);
  float x01 = glm::mix(l(0, 0, 1), l(1, 0, 1), u), x11 = glm::mix(l(0, 1, 1), l(1, 1, 1), u);
  return glm::mix(glm::mix(x00, x10, v), glm::mix(x01, x11, v), w);
}

Vec3 Ramp(float t, const Vec3* colors, int count) {
  t = std::clamp(t, 0.f, 1.f) * static_cast<float>(count - 1);
  int i = std::min(static_cast<int>(t), count - 2);
  return glm::mix(colors[i], colors[i + 1], t - static_cast<float>(i));
}

// An equirectangular map, painted when first used: `shade` gets the unit direction and the
// latitude (-pi/2..pi/2).
template <class Shade>
std::unique_ptr<Texture> SphereMap(const char* name, int height, Shade shade) {
  height = std::max(4, height);
  auto tex = std::make_unique<Texture>(name, height * 2, height);
  tex->DeferPixels([shade](Texture& t) {
    const int w = t.Width(), h = t.Height();
    for (int y = 0; y < h; ++y) {
      float lat = ((static_cast<float>(y) + 0.5f) / static_cast<float>(h) - 0.5f) * kPi;
      for (int x = 0; x < w; ++x) {
        float lon = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2.f * kPi;
        Vec3 dir(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
        t.SetPixel(x, y, Vec4(shade(dir, lat), 1.f));
      }
    }
  });
  return tex;
}
}  // namespace

float ProceduralTextures::SphereNoise(Vec3 dir, float frequency, int octaves, std::uint32_t seed) {
  float sum = 0.f, amp = 0.5f, norm = 0.f;
  Vec3 p = dir * frequency;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * ValueNoise(p, seed + static_cast<std::uint32_t>(o) * 7919u);
    norm += amp;
    amp *= 0.5f;
    p *= 2.03f;
  }
  return norm > 0.f ? sum / norm : 0.f;
}

std::unique_ptr<Texture> ProceduralTextures::SolidWhite() {
  auto tex = std::make_unique<Texture>("White", 4, 4);
  tex->filter = Texture::Filter::Point;
  tex->mipmaps = false;
  return tex;
}

std::unique_ptr<Texture> ProceduralTextures::Circle(int size) {
  size = std::max(4, size);
  auto tex = std::make_unique<Texture>("Circle", size, size);
  tex->wrap = Texture::Wrap::Clamp;
  float r = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float d = glm::length(Vec2(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r));
      float a = std::clamp(r - d, 0.f, 1.f);  // one pixel of soft edge
      tex->SetPixel(x, y, Vec4(1.f, 1.f, 1.f, a));
    }
  tex->MarkChanged();
  return tex;
}

std::unique_ptr<Texture> ProceduralTextures::SoftParticle(int size) {
  size = std::max(4, size);
  auto tex = std::make_unique<Texture>("Particle", size, size);
  tex->wrap = Texture::Wrap::Clamp;
  float r = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float d = glm::length(Vec2(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r)) / r;
      float a = std::clamp(1.f - d, 0.f, 1.f);
      tex->SetPixel(x, y, Vec4(1.f, 1.f, 1.f, a * a));
    }
  tex->MarkChanged();
  return tex;
}

std::unique_ptr<Texture> ProceduralTextures::Star(int height, std::uint32_t seed) {
  static const Vec3 ramp[] = {{1.f, 0.62f, 0.25f}, {1.f, 0.85f, 0.5f}, {1.f, 0.97f, 0.85f}};
  return SphereMap("Star", height, [seed](Vec3 d, float) {
    float granules = SphereNoise(d, 24.f, 3, seed);
    float spots = SphereNoise(d, 4.f, 2, seed + 101u);
    float t = 0.35f + 0.6f * granules - (spots > 0.72f ? (spots - 0.72f) * 2.f : 0.f);
    return Ramp(t, ramp, 3);
  });
}

std::unique_ptr<Texture> ProceduralTextures::RockyPlanet(int height, std::uint32_t seed) {
  static const Vec3 ramp[] = {
      {0.22f, 0.18f, 0.15f}, {0.45f, 0.36f, 0.28f}, {0.62f, 0.52f, 0.4f}, {0.78f, 0.74f, 0.68f}};
  return SphereMap("Rocky Planet", height, [seed](Vec3 d, float) {
    float terrain = SphereNoise(d, 3.f, 6, seed);
    float detail = SphereNoise(d, 28.f, 2, seed + 53u);
    // Crater-like pits where a mid-frequency layer peaks.
    float pits = SphereNoise(d, 9.f, 1, seed + 97u);
    float crater = pits > 0.78f ? -(pits - 0.78f) * 2.5f : 0.f;
    return Ramp(terrain * 0.85f + detail * 0.15f + crater, ramp, 4);
  });
}

std::unique_ptr<Texture> ProceduralTextures::GasPlanet(int height, std::uint32_t seed) {
  static const Vec3 ramp[] = {{0.55f, 0.38f, 0.24f}, {0.85f, 0.7f, 0.5f}, {0.95f, 0.9f, 0.78f}, {0.7f, 0.45f, 0.3f}};
  return SphereMap("Gas Planet", height, [seed](Vec3 d, float lat) {
    float warp = SphereNoise(d, 5.f, 4, seed) - 0.5f;
    float bands = 0.5f + 0.5f * std::sin(lat * 14.f + warp * 3.f);
    float storm = SphereNoise(d, 12.f, 2, seed + 11u);
    return Ramp(bands * 0.85f + storm * 0.15f, ramp, 4);
  });
}

std::unique_ptr<Texture> ProceduralTextures::IcyMoon(int height, std::uint32_t seed) {
  static const Vec3 ramp[] = {{0.62f, 0.72f, 0.82f}, {0.85f, 0.91f, 0.96f}, {0.97f, 0.98f, 1.f}};
  return SphereMap("Icy Moon", height, [seed](Vec3 d, float) {
    float base = SphereNoise(d, 4.f, 4, seed);
    // Cracks: thin lines where a noise layer crosses its middle value.
    float c = std::abs(SphereNoise(d, 7.f, 3, seed + 31u) - 0.5f);
    float crack = c < 0.02f ? 1.f - c / 0.02f : 0.f;
    Vec3 col = Ramp(base, ramp, 3);
    return glm::mix(col, Vec3(0.35f, 0.5f, 0.65f), crack * 0.8f);
  });
}

}  // namespace sky
