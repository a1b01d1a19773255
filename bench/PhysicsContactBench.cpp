#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/Scene.h"
#include "platform/physics/BroadPhase.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Primitives.h"

namespace sky {
namespace {

// Unit spheres at a fixed density (about one neighbour in reach each), so a linear broad
// phase costs the same per collider at every size.
std::vector<BroadPhase::Sphere> Cloud(int n, unsigned seed) {
  float side = std::cbrt(static_cast<float>(n)) * 4.f;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> pos(0.f, side), rad(0.3f, 1.2f);
  std::vector<BroadPhase::Sphere> out;
  out.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) out.push_back({{pos(rng), pos(rng), pos(rng)}, rad(rng)});
  return out;
}

// The physics step of a scene: gathering colliders, broad phase, contact bookkeeping and the
// contact calls, with every body kinematic and moving a little each step.
void BM_PhysicsStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Scene scene;
  PhysicsSystem physics;
  std::vector<Object*> objects;
  for (const BroadPhase::Sphere& s : Cloud(n, 1)) {
    Object* o = Primitives::CreateSphere(scene, "s");
    o->SetPosition(s.center);
    o->SetLocalScale(Vec3(s.radius * 2.f));
    o->AddComponent<Rigidbody>()->isKinematic = true;
    objects.push_back(o);
  }
  int step = 0;
  for (auto _ : state) {
    // A few bodies drift, so contacts start and end as in a running game.
    for (int i = step % 97; i < n; i += 97) objects[static_cast<std::size_t>(i)]->Translate({0.05f, 0.f, 0.f});
    physics.OnFixedStep(scene, 0.02f);
    ++step;
  }
  state.counters["contacts"] = static_cast<double>(physics.ContactCount());
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PhysicsStep)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PhysicsBroadPhase(benchmark::State& state) {
  auto spheres = Cloud(static_cast<int>(state.range(0)), 2);
  BroadPhase bp;
  std::vector<BroadPhase::Pair> pairs;
  for (auto _ : state) {
    bp.FindPairs(spheres, pairs);
    benchmark::DoNotOptimize(pairs.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhysicsBroadPhase)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PhysicsBruteForce(benchmark::State& state) {
  auto spheres = Cloud(static_cast<int>(state.range(0)), 2);
  std::vector<BroadPhase::Pair> pairs;
  for (auto _ : state) {
    BroadPhase::BruteForce(spheres, pairs);
    benchmark::DoNotOptimize(pairs.data());
  }
}
BENCHMARK(BM_PhysicsBruteForce)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sky
