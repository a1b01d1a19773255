// The real main scene, headless, with N satellites deployed round the host of the Sol galaxy:
// one full frame (input, physics, updates, visibility, UI) in CPU nanoseconds per satellite,
// beside the same scene with none and beside the flat-array satellite of FlatReference. A second
// benchmark weighs the heap a satellite costs and how much of it, and of the resident set, comes
// back once every satellite is retired.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "BenchGame.h"
#include "FlatReference.h"
#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "platform/Scene.h"
#include "platform/Tracked.h"

namespace {

using namespace sky;

double HeapInUse() {
#if defined(__GLIBC__)
  struct mallinfo2 mi = mallinfo2();
  return static_cast<double>(mi.uordblks + mi.hblkhd);
#else
  return 0.0;
#endif
}

double ResidentBytes() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * 4096.0;
}

// CPU time of `frames` frames, nanoseconds a frame.
double FrameCpuNs(Scene& scene, int frames) {
  bench::CpuClock clock;
  scene.RunFrames(frames);
  return clock.ElapsedNs() / frames;
}

// Counters: cpu_ns_per_satellite is the whole frame over the satellites, and x_reference that over
// the flat-array satellite at the same count; marginal_ns_per_satellite and x_marginal take off
// the same scene's frame before they came (measured in this run).
void BM_GameFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  bench::BenchGame game;
  if (!bench::Require(state, game.EnterSol() ? 1 : 0, 1, "the Sol galaxy")) return;
  const double floorNs = FrameCpuNs(game.scene, 120);
  if (!bench::Require(state, game.Deploy(n), static_cast<std::size_t>(n), "satellites deployed")) return;
  game.scene.RunFrames(60);  // tails fill up
  const double reference = n > 0 ? bench::FlatReferenceNs(n) : 0.0;
  bench::CpuRatio cpu;
  for (auto _ : state) game.scene.RunFrame(1.f / 60.f);
  const double perSatellite = cpu.Stop(state, n, "satellite", 0.0, "");
  state.counters["satellites"] = static_cast<double>(game.Satellites());
  state.counters["floor_us"] = floorNs / 1e3;
  if (n > 0) {
    const double marginal = perSatellite - floorNs / n;
    state.counters["marginal_ns_per_satellite"] = marginal;
    state.counters["reference_ns_per_satellite"] = reference;
    state.counters["x_reference"] = perSatellite / reference;
    state.counters["x_marginal"] = marginal / reference;
  }
}
// 0: the scene with no satellite, the floor the per-satellite figures sit on.
BENCHMARK(BM_GameFrame)->Arg(0)->Arg(100)->Arg(1000)->Arg(2000)->Iterations(300)->ArgName("satellites")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrame)->Arg(10000)->Iterations(100)->ArgName("satellites")->Unit(benchmark::kMicrosecond);

void BM_SatelliteMemory(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    bench::BenchGame game;
    if (!bench::Require(state, game.EnterSol() ? 1 : 0, 1, "the Sol galaxy")) return;
    // Without physics the figures are the satellites' own, without the contact record.
    if (state.range(1) == 0) game.scene.RemoveSystem(&game.backends.Physics());
    game.scene.RunFrames(30);
    const double heapBefore = HeapInUse(), rssBefore = ResidentBytes();
    const double liveBefore = Tracked::LiveCount();
    if (!bench::Require(state, game.Deploy(n), static_cast<std::size_t>(n), "satellites deployed")) return;
    game.scene.RunFrames(60);  // tails fill up
    const double heapPeak = HeapInUse(), rssPeak = ResidentBytes();
    game.um->SelfDestructChildren(true);
    game.scene.RunFrames(180);  // death displays finish
    const double heapAfter = HeapInUse(), rssAfter = ResidentBytes();
    state.counters["heap_per_satellite_B"] = (heapPeak - heapBefore) / n;
    state.counters["heap_before_MB"] = heapBefore / 1e6;
    state.counters["heap_after_MB"] = heapAfter / 1e6;
    state.counters["rss_before_MB"] = rssBefore / 1e6;
    state.counters["rss_peak_MB"] = rssPeak / 1e6;
    state.counters["rss_after_MB"] = rssAfter / 1e6;
    state.counters["left"] = static_cast<double>(game.Satellites());
    state.counters["tracked_left"] = Tracked::LiveCount() - liveBefore;
  }
}
BENCHMARK(BM_SatelliteMemory)
    ->ArgsProduct({{500, 5000}, {0, 1}})
    ->ArgNames({"satellites", "physics"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
