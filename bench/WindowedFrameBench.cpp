// The real main scene in a window (run under xvfb-run for the software renderer's figures): one
// frame in the Sol galaxy with N satellites beside the same window's frame before they came, by
// process CPU time (the renderer's own threads count) and by wall-clock time.
#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchGame.h"
#include "FlatReference.h"
#include "platform/Scene.h"

namespace {

using namespace sky;

struct FrameCost {
  double cpuNs = 0.0, wallNs = 0.0;
};

FrameCost Frames(Scene& scene, int frames) {
  const auto start = std::chrono::steady_clock::now();
  bench::CpuClock cpu;
  scene.RunFrames(frames);
  const double wall = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  return {cpu.ElapsedNs() / frames, wall / frames};
}

void BM_WindowedFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  bench::BenchGame game(7, true);
  if (!game.backends.Gl()) {
    state.SkipWithError("no display");
    return;
  }
  if (!bench::Require(state, game.EnterSol() ? 1 : 0, 1, "the Sol galaxy")) return;
  game.scene.RunFrames(30);
  const FrameCost idle = Frames(game.scene, 120);
  if (!bench::Require(state, game.Deploy(n), static_cast<std::size_t>(n), "satellites deployed")) return;
  game.scene.RunFrames(150);  // tails fill up
  const auto start = std::chrono::steady_clock::now();
  bench::CpuClock cpu;
  for (auto _ : state) game.scene.RunFrame(1.f / 60.f);
  const double frames = static_cast<double>(state.iterations());
  const double cpuNs = cpu.ElapsedNs() / frames;
  const double wallNs =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / frames;
  state.counters["idle_cpu_us"] = idle.cpuNs / 1e3;
  state.counters["idle_wall_us"] = idle.wallNs / 1e3;
  state.counters["cpu_us"] = cpuNs / 1e3;
  state.counters["wall_us"] = wallNs / 1e3;
  state.counters["x_idle_cpu"] = cpuNs / idle.cpuNs;
  state.counters["x_idle_wall"] = wallNs / idle.wallNs;
  state.counters["cores"] = cpuNs / wallNs;
}
BENCHMARK(BM_WindowedFrame)->Arg(0)->Arg(1000)->ArgName("satellites")->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
