// The real main scene in a window (run under xvfb-run for the software renderer's figures): one
// frame in the Sol galaxy with N satellites beside the same window's frame before they came, by
// process CPU time (the renderer's own threads count) and by wall-clock time.
// SKYLOOM_BENCH_SCREENSHOT=PREFIX writes the last frame of each run to PREFIX-<satellites>.png (with
// "-tailless" where tails are switched off, "-meshes" where the smallest spheres are meshes) and
// PREFIX-start.png, to compare pictures before and after a change to the renderer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "BenchGame.h"
#include "FlatReference.h"
#include "platform/Scene.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/ParticleSystem.h"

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

// The benchmark's own loop: one frame an iteration.
FrameCost TimedFrames(benchmark::State& state, Scene& scene) {
  const auto start = std::chrono::steady_clock::now();
  bench::CpuClock cpu;
  for (auto _ : state) scene.RunFrame(1.f / 60.f);
  const double frames = static_cast<double>(state.iterations());
  const double wall = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  return {cpu.ElapsedNs() / frames, wall / frames};
}

void Screenshot(Scene& scene, const std::string& name) {
  const char* prefix = std::getenv("SKYLOOM_BENCH_SCREENSHOT");
  if (!prefix || !*prefix) return;
  ScreenCapture::CaptureScreenshot(std::string(prefix) + "-" + name + ".png");
  scene.RunFrame(1.f / 60.f);
  ScreenCapture::Flush();
}

void BM_WindowedFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool tails = state.range(1) != 0, impostors = state.range(2) != 0;
  bench::BenchGame game(7, true);
  if (!game.backends.Gl()) {
    state.SkipWithError("no display");
    return;
  }
  if (!bench::Require(state, game.EnterSol() ? 1 : 0, 1, "the Sol galaxy")) return;
  // Off: the smallest spheres as the coarsest mesh, to set the impostors beside it.
  game.backends.Gl()->LimitSphereDetail(impostors ? GlRenderer::kSpriteLevel : GlRenderer::kImpostorLevel - 1);
  game.scene.RunFrames(30);
  const FrameCost idle = Frames(game.scene, 120);
  if (!bench::Require(state, game.Deploy(n), static_cast<std::size_t>(n), "satellites deployed")) return;
  game.scene.RunFrames(150);  // tails fill up
  // Without tails: what the rest of the frame costs, the spheres most of it.
  if (!tails)
    for (ParticleSystem* ps : ParticleSystem::All()) ps->SetEnabled(false);
  const auto [cpuNs, wallNs] = TimedFrames(state, game.scene);
  const GlRenderer::Stats& drawn = game.backends.Gl()->LastStats();
  state.counters["idle_cpu_us"] = idle.cpuNs / 1e3;
  state.counters["idle_wall_us"] = idle.wallNs / 1e3;
  state.counters["cpu_us"] = cpuNs / 1e3;
  state.counters["wall_us"] = wallNs / 1e3;
  state.counters["x_idle_cpu"] = cpuNs / idle.cpuNs;
  state.counters["x_idle_wall"] = wallNs / idle.wallNs;
  state.counters["cores"] = cpuNs / wallNs;
  state.counters["draws"] = drawn.drawCalls;
  state.counters["particles"] = drawn.particles;
  state.counters["sprites"] = drawn.particleSprites;
  Screenshot(game.scene, std::to_string(n) + (tails ? "" : "-tailless") + (impostors ? "" : "-meshes"));
  game.backends.Gl()->LimitSphereDetail(GlRenderer::kSpriteLevel);
}
BENCHMARK(BM_WindowedFrame)
    ->ArgNames({"satellites", "tails", "impostors"})
    ->Args({0, 1, 1})
    ->Args({1000, 1, 1})
    ->Args({1000, 0, 1})
    ->Args({1000, 0, 0})
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

// The start screen as it first appears, frames back to back: its CPU time a frame times 60 is the
// share of cores the game takes at a 60 fps cap, less the pacer's own wait.
void BM_WindowedStartScreen(benchmark::State& state) {
  bench::BenchGame game(7, true);
  if (!game.backends.Gl()) {
    state.SkipWithError("no display");
    return;
  }
  game.scene.RunFrames(30);
  const auto [cpuNs, wallNs] = TimedFrames(state, game.scene);
  state.counters["cpu_us"] = cpuNs / 1e3;
  state.counters["wall_us"] = wallNs / 1e3;
  state.counters["cores_at_60"] = cpuNs * 60.0 / 1e9;
  state.counters["draws"] = game.backends.Gl()->LastStats().drawCalls;
  Screenshot(game.scene, "start");
}
BENCHMARK(BM_WindowedStartScreen)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
