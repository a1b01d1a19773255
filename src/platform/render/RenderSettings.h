#pragma once
#include <cstdint>

#include "platform/Math.h"

namespace sky {

// Scene-wide rendering choices.
class RenderSettings {
 public:
  static Vec3 AmbientLight();
  static void SetAmbientLight(Vec3 rgb);
  static bool Starfield();
  static void SetStarfield(bool on);
  static int StarCount();
  static void SetStarCount(int count);
  static std::uint32_t StarSeed();
  static void SetStarSeed(std::uint32_t seed);
  static void Reset();

 private:
  RenderSettings() = delete;
};

}  // namespace sky
