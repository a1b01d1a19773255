#include "BenchGame.h"

#include <algorithm>

#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "damage/SelftDestructionController.h"
#include "orbits/CelestialObject.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "scene/MainScene.h"

namespace sky::bench {

namespace {
EngineBackends::Options Backends(bool window, int width, int height) {
  EngineBackends::Options o;
  o.headless = !window;
  o.width = width;
  o.height = height;
  o.vsync = false;
  return o;
}

Object* Walk(Object& o, const std::string& name) {
  if (o.name == name) return &o;
  for (const auto& c : o.Children())
    if (Object* f = Walk(*c, name)) return f;
  return nullptr;
}
}  // namespace

BenchGame::BenchGame(unsigned seed, bool window, int width, int height)
    : backends(scene, Backends(window, width, height)) {
  Time::Reset();
  Random::Seed(seed);
  um = MainScene::Build(scene);
  scene.RunFrames(2);
}

BenchGame::~BenchGame() = default;

Object* BenchGame::FindNamed(const std::string& name) const {
  for (const auto& r : scene.Roots())
    if (Object* f = Walk(*r, name)) return f;
  return nullptr;
}

bool BenchGame::Press(const std::string& buttonName) {
  Object* o = FindNamed(buttonName);
  auto* b = o ? o->GetComponent<Button>() : nullptr;
  if (!b) return false;
  b->Press();
  return true;
}

bool BenchGame::EnterSol() {
  if (!Press("Sol Button")) return false;
  scene.RunFrames(3);
  return um && um->GetCurrentCO();
}

std::size_t BenchGame::Deploy(int n) {
  constexpr int kPerFrame = 16;
  for (int done = 0; done < n;) {
    const int batch = std::min(kPerFrame, n - done);
    for (int i = 0; i < batch; ++i) um->Fire();
    done += batch;
    scene.RunFrame(1.f / 60.f);
  }
  scene.RunFrames(3);  // first frames of the last ones
  return Satellites();
}

std::size_t BenchGame::Satellites() const {
  CelestialObject* co = um ? um->GetCurrentCO() : nullptr;
  return co ? co->GetObject()->GetComponentsInChildren<SelftDestructionController>(false).size() : 0;
}

bool Require(benchmark::State& state, std::size_t have, std::size_t want, const char* what) {
  if (have >= want) return true;
  state.SkipWithError((std::string(what) + ": " + std::to_string(have) + " of " + std::to_string(want) +
                       " (is data/ beside the benchmark, or SKYLOOM_ASSETS set?)")
                          .c_str());
  return false;
}

}  // namespace sky::bench
