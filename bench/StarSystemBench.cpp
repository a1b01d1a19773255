// Forming a random star system at the chaos maxima (10 planets, 10 moon slots per planet, energy
// 1000) together with the frame right after it, where every body sizes its sphere and builds its
// orbit pivots; beside it, one frame of the same kind of galaxy once it is set up. The frames run
// the game's components with physics and visibility against a camera that sees the whole system
// (no drawing).
#include <benchmark/benchmark.h>

#include <memory>

#include "core/GalaxyManager.h"
#include "orbits/StarSystemCreator.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/WebRequest.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/VisibilitySystem.h"

namespace {

constexpr int kPlanetMax = 10;
constexpr int kMoonPerPlanetMax = 10;
constexpr float kEnergyMax = 1000.f;

struct Universe {
  std::unique_ptr<sky::Scene> scene = std::make_unique<sky::Scene>();
  sky::PhysicsSystem physics;
  sky::VisibilitySystem visibility;
  sky::StarSystemCreator* creator = nullptr;
  sky::Object* galaxyTemplate = nullptr;

  Universe() {
    scene->AddSystem(&sky::WebRequest::FramePoller());
    scene->AddSystem(&physics);
    scene->AddSystem(&visibility);
    sky::Object* eye = scene->CreateObject("Main Camera");
    eye->tag = "MainCamera";
    eye->SetPosition(sky::Vec3(0.f, 30000.f, -90000.f));
    eye->LookAt(sky::Vec3(0.f));
    auto* camera = eye->AddComponent<sky::Camera>();
    camera->farClipPlane = 300000.f;
    creator = scene->CreateObject("Star System Creator")->AddComponent<sky::StarSystemCreator>();
    scene->RunFrame(1.f / 60.f);  // loads the shipped name lists
    galaxyTemplate = scene->CreateTemplate("Random Galaxy");
    galaxyTemplate->AddComponent<sky::GalaxyManager>();
  }
  ~Universe() {
    scene->RemoveSystem(&visibility);
    scene->RemoveSystem(&physics);
    scene->RemoveSystem(&sky::WebRequest::FramePoller());
  }
  sky::GalaxyManager* NewGalaxy() { return scene->Instantiate(*galaxyTemplate)->GetComponent<sky::GalaxyManager>(); }
};

void BM_RandomCreatorAndFirstFrame(benchmark::State& state) {
  sky::Time::Reset();
  sky::Random::Seed(7);
  Universe u;
  std::int64_t bodies = 0;
  for (auto _ : state) {
    sky::GalaxyManager* gm = u.NewGalaxy();
    benchmark::DoNotOptimize(u.creator->RandomCreator(gm, kPlanetMax, kMoonPerPlanetMax, kEnergyMax));
    u.scene->RunFrame(1.f / 60.f);
    state.PauseTiming();
    gm->SearchCOInChildren();
    bodies += static_cast<std::int64_t>(gm->celestialObjectList.size());
    sky::Scene::Destroy(gm->GetObject());
    u.scene->RunFrame(1.f / 60.f);
    state.ResumeTiming();
  }
  state.counters["bodies"] = benchmark::Counter(static_cast<double>(bodies) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RandomCreatorAndFirstFrame)->Unit(benchmark::kMicrosecond);

// The generator alone, to tell its share from the first frame's.
void BM_RandomCreatorOnly(benchmark::State& state) {
  sky::Time::Reset();
  sky::Random::Seed(7);
  Universe u;
  for (auto _ : state) {
    sky::GalaxyManager* gm = u.NewGalaxy();
    benchmark::DoNotOptimize(u.creator->RandomCreator(gm, kPlanetMax, kMoonPerPlanetMax, kEnergyMax));
    state.PauseTiming();
    sky::Scene::Destroy(gm->GetObject());
    u.scene->RunFrame(1.f / 60.f);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RandomCreatorOnly)->Unit(benchmark::kMicrosecond);

void BM_FrameOfASetUpGalaxy(benchmark::State& state) {
  sky::Time::Reset();
  sky::Random::Seed(7);
  Universe u;
  sky::GalaxyManager* gm = u.NewGalaxy();
  u.creator->RandomCreator(gm, kPlanetMax, kMoonPerPlanetMax, kEnergyMax);
  u.scene->RunFrames(3);  // first frames out of the way
  gm->SearchCOInChildren();
  for (auto _ : state) u.scene->RunFrame(1.f / 60.f);
  state.counters["bodies"] = benchmark::Counter(static_cast<double>(gm->celestialObjectList.size()));
}
BENCHMARK(BM_FrameOfASetUpGalaxy)->Unit(benchmark::kMicrosecond);

}  // namespace
