#pragma once
#include <benchmark/benchmark.h>

#include <memory>

namespace sky::bench {

// Process CPU time (std::clock): work of other programs on a shared machine does not count.
class CpuClock {
 public:
  CpuClock();
  double ElapsedNs() const;

 private:
  long start;
};

// What a satellite costs a frame when its data is flat arrays and nothing else: the orbit step,
// the self-spin, the inclined pivot, a frustum test, a 32-byte instance write and a ring-buffer
// tail, for n satellites a frame of 1/60 s.
class FlatSatellites {
 public:
  explicit FlatSatellites(int n);
  ~FlatSatellites();
  void Frame();

 private:
  struct Data;
  std::unique_ptr<Data> data;
};

// The orbit maths alone on flat arrays: the speed factor, one sincos, the ellipse point, the turn
// quaternion and one world matrix under a parent's, for n bodies.
class BareOrbits {
 public:
  explicit BareOrbits(int n);
  ~BareOrbits();
  void Frame();

 private:
  struct Data;
  std::unique_ptr<Data> data;
};

// CPU nanoseconds a frame per satellite (per body) of the two at n, measured once per n in this
// process, so that figures of the game divided by them mean the same on any machine.
double FlatReferenceNs(int n);
double BareOrbitNs(int n);

// Measures the loop of `state` by process CPU time: Stop() gives nanoseconds per iteration and
// unit (satellite, body) and sets the counters cpu_ns_per_<unit> and x_<reference>.
class CpuRatio {
 public:
  CpuRatio() = default;
  double Stop(benchmark::State& state, int units, const char* unit, double referenceNs, const char* reference);

 private:
  CpuClock clock;
};

}  // namespace sky::bench
