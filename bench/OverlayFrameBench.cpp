// Orbit paths and body labels in a random system at the chaos maxima with satellites round its
// host: one full frame of the real main scene with both shown beside both hidden, headless (the
// data is built, nothing drawn) and with a window (GL; run under xvfb-run). 199 satellites is the
// most whose paths are drawn, 200 the first count without them.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchGame.h"
#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "hud/BodyLabels.h"
#include "hud/OrbitPaths.h"
#include "menus/MenuChaosParameters.h"
#include "orbits/CelestialObject.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/WebRequest.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/LineBatch.h"
#include "platform/sdl/EngineBackends.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"
#include "scene/MainScene.h"

namespace {

using namespace sky;

struct ChaosGame : bench::BenchGame {
  OrbitPaths* paths = nullptr;
  BodyLabels* labels = nullptr;

  ChaosGame(bool window, int satellites) : BenchGame(11, window, 1920, 1080) {
    if (Object* menu = FindNamed("Chaos Parameters Menu"))
      for (Slider* s : menu->GetComponentsInChildren<Slider>(true)) s->SetValue(s->MaxValue());
    Press("Random System Button");
    scene.RunFrames(3);
    Deploy(satellites);
    if (Object* o = FindNamed("Orbit Paths")) paths = o->GetComponent<OrbitPaths>();
    if (Object* o = FindNamed("Body Labels")) labels = o->GetComponent<BodyLabels>();
  }
  // Without writing the player's preferences.
  void Show(bool showPaths, bool showLabels) {
    if (paths) paths->shown = showPaths;
    if (labels) labels->shown = showLabels;
  }
};

void BM_OverlayFrame(benchmark::State& state) {
  // shown: 0 neither, 1 both, 2 the paths alone, 3 the labels alone.
  const bool window = state.range(0) != 0;
  const long shown = state.range(1);
  const int satellites = static_cast<int>(state.range(2));
  ChaosGame game(window, satellites);
  if (window && !game.backends.Gl()) {
    state.SkipWithError("no display");
    return;
  }
  if (!bench::Require(state, game.Satellites(), static_cast<std::size_t>(satellites), "satellites deployed")) return;
  game.Show(shown == 1 || shown == 2, shown == 1 || shown == 3);
  game.scene.RunFrames(10);
  for (auto _ : state) game.scene.RunFrame(1.f / 60.f);
  state.counters["loops"] = game.paths && game.paths->lines ? static_cast<double>(game.paths->lines->loops.size())
                                                            : 0.0;
  int labels = 0;
  if (game.labels)
    for (const BodyLabels::Slot& s : game.labels->Slots()) labels += s.body ? 1 : 0;
  state.counters["labels"] = labels;
  state.counters["bodies"] = static_cast<double>(CelestialObject::All().size());
}
BENCHMARK(BM_OverlayFrame)
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3}, {199, 200}})
    ->ArgNames({"gl", "shown", "satellites"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
