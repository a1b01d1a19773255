// One headless frame of a galaxy whose host carries N bodies on elliptic orbits, beside a bare
// loop over flat arrays doing the same maths per body: the speed factor, one sincos, the ellipse
// point, the turn quaternion and one world matrix. Both report nanoseconds per orbiting body.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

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
  for (auto _ : state) scene.RunFrame(1.f / 60.f);
  benchmark::DoNotOptimize(pass.sink);
  state.counters["ns_per_body"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  scene.RemoveSystem(&pass);
}
// Second argument 1: with one world matrix per body, as the renderer's pass makes them.
BENCHMARK(BM_OrbitFrame)
    ->ArgsProduct({{1000, 10000, 100000}, {1, 0}})
    ->ArgNames({"bodies", "matrices"})
    ->Unit(benchmark::kMicrosecond);

// The same per-body maths with nothing around it.
void BM_OrbitBareLoop(benchmark::State& state) {
  Random::Seed(1);
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  std::vector<float> theta(n, 0.f), rpm(n), a(n), b(n), c(n);
  std::vector<Quat> turn(n, QuatIdentity());
  std::vector<Mat4> world(n);
  for (std::size_t i = 0; i < n; ++i) {
    a[i] = Random::Range(50.f, 30000.f);
    c[i] = a[i] * Random::Range(0.f, 0.3f);
    b[i] = std::sqrt(a[i] * a[i] - c[i] * c[i]);
    rpm[i] = Random::Range(-30.f, 30.f);
  }
  const Mat4 parent = TRS(Vec3(0.f), Euler(10.f, 20.f, 30.f), Vec3(1.f));
  const float dt = 1.f / 60.f;
  for (auto _ : state) {
    for (std::size_t i = 0; i < n; ++i) {
      const float e = c[i] / a[i];
      float th = std::fmod(theta[i], 360.f);
      float d = std::fmod(std::abs(th), 360.f);
      if (d > 180.f) d -= 360.f;
      d = std::abs(d);
      const float f = ((1.f - e) * d - (2.f - (1.f - e)) * (d - 180.f)) / 180.f;
      float s = rpm[i] * 6.f * dt * f;
      s = s > 0.f ? std::max(0.1f, s) : std::min(-0.1f, s);
      th = std::fmod(s + th, 360.f);
      theta[i] = th;
      const float rad = th * Deg2Rad;
      const Vec3 p(a[i] * std::cos(rad) - c[i], 0.f, b[i] * std::sin(rad));
      turn[i] = glm::normalize(turn[i] * AngleAxis(-s, VecUp));
      world[i] = parent * TRS(p, turn[i], Vec3(1.f));
    }
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(world.data());
  state.counters["ns_per_body"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OrbitBareLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
