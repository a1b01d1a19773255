#pragma once
#include "platform/FieldVisitor.h"
#include "platform/Random.h"

namespace sky {

// A pair of floats set in the scene: every random range and slider range.
struct MinMax {
  float min = 0.f;
  float max = 0.f;

  MinMax() = default;
  MinMax(float minValue, float maxValue) : min(minValue), max(maxValue) {}
  float Min() const { return min; }
  float Max() const { return max; }
  // Uniform between min and max, both included.
  float Draw() const { return Random::Range(min, max); }

  void Fields(FieldVisitor& v) {
    v("min", min);
    v("max", max);
  }
};

}  // namespace sky
