// The real main scene, headless, with N satellites deployed round the host of the Sol galaxy:
// one full frame (input, physics, updates, visibility, UI) in nanoseconds per satellite, beside
// the same scene with none. A second benchmark weighs the heap a satellite costs and how much of
// it, and of the resident set, comes back once every satellite is retired.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "damage/SelftDestructionController.h"
#include "orbits/CelestialObject.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Tracked.h"
#include "platform/WebRequest.h"
#include "platform/audio/AudioSystem.h"
#include "platform/sdl/EngineBackends.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "scene/MainScene.h"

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

// The game as GameRunner composes it headless, in the Sol galaxy.
struct Game {
  Scene scene;
  EngineBackends backends{scene};
  UiSystem ui{false};
  AudioSystem audio;
  UniverseManager* um = nullptr;

  Game() {
    Time::Reset();
    Random::Seed(7);
    scene.AddSystem(&WebRequest::FramePoller());
    scene.AddSystem(&ui);
    scene.AddSystem(&audio);
    um = MainScene::Build(scene);
    scene.RunFrames(2);
    if (Object* sol = FindNamed("Sol Button"))
      if (auto* b = sol->GetComponent<Button>()) b->Press();
    scene.RunFrames(3);
  }
  ~Game() {
    scene.RemoveSystem(&audio);
    scene.RemoveSystem(&ui);
    scene.RemoveSystem(&WebRequest::FramePoller());
  }
  Object* FindNamed(const std::string& name) {
    struct Walk {
      static Object* Do(Object& o, const std::string& n) {
        if (o.name == n) return &o;
        for (const auto& c : o.Children())
          if (Object* f = Do(*c, n)) return f;
        return nullptr;
      }
    };
    for (const auto& r : scene.Roots())
      if (Object* f = Walk::Do(*r, name)) return f;
    return nullptr;
  }
  void Deploy(int n) {
    for (int i = 0; i < n; ++i) um->Fire();
    scene.RunFrames(3);  // first frames of the new satellites
  }
  std::size_t Satellites() {
    CelestialObject* co = um->GetCurrentCO();
    return co ? co->GetObject()->GetComponentsInChildren<SelftDestructionController>(false).size() : 0;
  }
};

void BM_GameFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Game game;
  game.Deploy(n);
  const double alive = static_cast<double>(game.Satellites());
  for (auto _ : state) game.scene.RunFrame(1.f / 60.f);
  state.counters["satellites"] = alive;
  state.counters["ns_per_satellite"] = benchmark::Counter(
      static_cast<double>(std::max(n, 1)) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// 0: the scene with no satellite, the floor the per-satellite figures sit on.
BENCHMARK(BM_GameFrame)->Arg(0)->Arg(100)->Arg(1000)->Arg(10000)->ArgName("satellites")->Unit(benchmark::kMicrosecond);

void BM_SatelliteMemory(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Game game;
    // Satellites deployed in one go start out overlapping round their host: the contact record
    // swells with the square of their number for the first steps, then gives its room back as
    // they spread. Without physics the figures are the satellites' own.
    if (state.range(1) == 0) game.scene.RemoveSystem(&game.backends.Physics());
    game.scene.RunFrames(30);
    const double heapBefore = HeapInUse(), rssBefore = ResidentBytes();
    const double liveBefore = Tracked::LiveCount();
    game.Deploy(n);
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
