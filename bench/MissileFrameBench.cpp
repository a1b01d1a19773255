// The real main scene, headless, in the Sol galaxy: one full frame (input, physics, updates,
// particles, visibility, UI) with missiles in flight at the host beside satellites round it.
// Missiles leave from points spread round the host, slowly and without a lifetime, so they stay
// apart and in flight however long the benchmark runs; each burns its exhaust all the while.
// The cost of a missile is the step from (0 missiles, S satellites) to (M missiles, S
// satellites), that of a satellite the step to (0 missiles, 2 S satellites).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "BenchGame.h"
#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "damage/LaunchPad.h"
#include "damage/Missile.h"
#include "orbits/CelestialObject.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/WebRequest.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/ParticleSystem.h"
#include "platform/sdl/EngineBackends.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "scene/MainScene.h"

namespace {

using namespace sky;

struct Game : bench::BenchGame {
  LaunchPad* pad = nullptr;

  Game() {
    EnterSol();
    if (Object* p = FindNamed("Launch Pad")) pad = p->GetComponent<LaunchPad>();
  }
  // Spread: each from a point of its own 3000-5000 units from the host, slowly. Otherwise from
  // the pad at full speed: within a few seconds they all hover at the host's centre together.
  void Launch(int n, bool spread) {
    for (const Ref<Missile>& t : pad->missileTemplates) {
      if (spread) t->settings.initialSpeed = 1.f;
      t->settings.maxLifeDuration = 0.f;
    }
    const Vec3 centre = um->GetCurrentCO()->GetObject()->Position();
    Object* padObject = pad->GetObject();
    for (int i = 0; i < n; ++i) {
      const Vec3 dir = Random::Rotation() * VecForward;
      if (spread) padObject->SetPosition(centre + dir * Random::Range(3000.f, 5000.f));
      pad->Fire();
      pad->ProceedToNextMissile();
    }
  }
};

void BM_MissileFrame(benchmark::State& state) {
  const int missiles = static_cast<int>(state.range(0));
  const int satellites = static_cast<int>(state.range(1));
  const bool spread = state.range(2) != 0;
  Game game;
  if (!bench::Require(state, game.pad ? 1 : 0, 1, "the launch pad in the Sol galaxy")) return;
  if (!bench::Require(state, game.Deploy(satellites), static_cast<std::size_t>(satellites), "satellites deployed"))
    return;
  game.Launch(missiles, spread);
  game.scene.RunFrames(spread ? 200 : 600);  // exhausts and tails fill up; gathered ones arrive
  std::size_t particles = 0;
  for (const ParticleSystem* p : ParticleSystem::All()) particles += p->ParticleCount();
  for (auto _ : state) game.scene.RunFrame(1.f / 60.f);
  state.counters["particles"] = static_cast<double>(particles);  // exhausts and satellite tails
}
// (0, 200) is the floor; (200, 200) adds the missiles, (0, 400) as many satellites again.
BENCHMARK(BM_MissileFrame)
    ->Args({0, 200, 1})
    ->Args({200, 200, 1})
    ->Args({200, 200, 0})
    ->Args({0, 400, 1})
    ->ArgNames({"missiles", "satellites", "spread"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
