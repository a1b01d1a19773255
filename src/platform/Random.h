#pragma once
#include <cstdint>

#include "platform/Math.h"

namespace sky {

// The one global generator. Unseeded (from the OS) unless Seed is called (tests, --seed).
class Random {
 public:
  static void Seed(std::uint64_t seed);
  static void SeedFromEntropy();
  // A seed drawn from the OS, for a run that must say which seed it used (a recording).
  static std::uint64_t FreshSeed();

  static float Range(float min, float max);     // uniform, both ends included
  static int Range(int min, int maxExclusive);  // uniform integer; min when the range is empty
  static int Index(int n);                      // 0 .. n-1; 0 when n <= 0
  static float Value();                         // uniform in [0, 1]
  static float Change(float halfWidth);         // uniform in [-v, v]; 0 when v <= 0
  static Quat Rotation();                       // uniformly random rotation
  static std::uint32_t Bits();

 private:
  Random() = delete;
};

}  // namespace sky
