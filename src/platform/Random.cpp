#include "platform/Random.h"

#include <random>

namespace sky {

namespace {
std::mt19937& Engine() {
  static std::mt19937 engine{std::random_device{}()};
  return engine;
}
}  // namespace

void Random::Seed(std::uint64_t seed) { Engine().seed(static_cast<std::uint32_t>(seed ^ (seed >> 32))); }
void Random::SeedFromEntropy() { Engine().seed(std::random_device{}()); }
std::uint64_t Random::FreshSeed() {
  std::random_device rd;
  return (static_cast<std::uint64_t>(rd()) << 32) | rd();
}
std::uint32_t Random::Bits() { return Engine()(); }

float Random::Value() {
  // 24 random bits over 2^24 - 1 reach both 0 and 1 exactly.
  return static_cast<float>(Bits() >> 8) / 16777215.f;
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Lemire's nearly divisionless method on 32 bits, written out because the standard libraries'
  // uniform_int_distribution differ (a seed would form other systems in a browser than on
  // Linux); this is the one GCC's library uses, so a seed's draws stay what they were there.
  const auto range = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
  std::uint64_t product = static_cast<std::uint64_t>(Bits()) * range;
  auto low = static_cast<std::uint32_t>(product);
  if (low < range) {
    const std::uint32_t threshold = (0u - range) % range;
    while (low < threshold) {
      product = static_cast<std::uint64_t>(Bits()) * range;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(product >> 32));
}

int Random::Index(int n) { return Range(0, n); }

float Random::Change(float halfWidth) {
  if (!(halfWidth > 0.f)) return 0.f;
  return Range(-halfWidth, halfWidth);
}

Quat Random::Rotation() {
  float u1 = Value(), u2 = Value(), u3 = Value();
  return QuatFromUniform(u1, u2, u3);
}

}  // namespace sky
