// One headless frame of a galaxy whose host carries N bodies on elliptic orbits, beside a bare
// loop over flat arrays doing the same maths per body (FlatReference's BareOrbits). Both report
// CPU nanoseconds per orbiting body; the frame also its multiple of the bare loop (x_bare).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "FlatReference.h"
#include "orbits/CelestialObject.h"
#include "platform/EngineSystem.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace {

using namespace sky;

// Stands in for the renderer's per-object work: one world matrix per body and frame.
class WorldMatrixPass : public EngineSystem {
 public:
  std::vector<Object*> bodies;
  float sink = 0.f;
  void OnRender(Scene&) override {
    for (Object* o : bodies) sink += o->LocalToWorldMatrix()[3][0];
  }
};

void BM_OrbitFrame(benchmark::State& state) {
  Time::Reset();
  Random::Seed(1);
  const int n = static_cast<int>(state.range(0));
  Scene scene;
  Object* galaxy = scene.CreateObject("Galaxy");
  Object* hostObject = scene.CreateObject("Host", galaxy);
  auto* host = hostObject->AddComponent<CelestialObject>();
  WorldMatrixPass pass;
  pass.bodies.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Each body waits under a holder of its own, so moving it onto its pivot stays cheap.
    Object* o = scene.CreateObject("Body", scene.CreateObject("Holder"));
    auto* co = o->AddComponent<CelestialObject>();
    co->SetOrbitalMajorDiameter(Random::Range(100.f, 60000.f));
    co->SetOrbitalMajorAxisFocusOffset(co->GetOrbitalMajorDiameter() * Random::Range(0.f, 0.3f));
    co->SetOrbitalPeriod(Random::Range(-30.f, 30.f));
    co->SetOrbitalInclination(Vec3(Random::Range(-30.f, 30.f), Random::Range(-30.f, 30.f), Random::Range(-30.f, 30.f)));
    host->AddSibling(co);
    pass.bodies.push_back(o);
  }
  const bool withMatrices = state.range(1) != 0;
  if (withMatrices) scene.AddSystem(&pass);
  scene.RunFrames(2);  // first frames: pivots built, controllers started
  const double bare = bench::BareOrbitNs(n);
  bench::CpuRatio cpu;
  for (auto _ : state) scene.RunFrame(1.f / 60.f);
  cpu.Stop(state, n, "body", bare, "bare");
  benchmark::DoNotOptimize(pass.sink);
  scene.RemoveSystem(&pass);
}
// Second argument 1: with one world matrix per body, as the renderer's pass makes them.
BENCHMARK(BM_OrbitFrame)
    ->ArgsProduct({{1000, 10000, 100000}, {1, 0}})
    ->ArgNames({"bodies", "matrices"})
    ->Unit(benchmark::kMicrosecond);

// The same per-body maths with nothing around it.
void BM_OrbitBareLoop(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  bench::BareOrbits bare(n);
  bench::CpuRatio cpu;
  for (auto _ : state) bare.Frame();
  cpu.Stop(state, n, "body", 0.0, "");
}
BENCHMARK(BM_OrbitBareLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The flat-array satellite that the game-frame figures are divided by.
void BM_FlatReference(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  bench::FlatSatellites flat(n);
  bench::CpuRatio cpu;
  for (auto _ : state) flat.Frame();
  cpu.Stop(state, n, "satellite", 0.0, "");
}
BENCHMARK(BM_FlatReference)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
