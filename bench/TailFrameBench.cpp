// N satellite tails (a still particle system on a child of each moving body, as the placer puts
// them) stepped for one headless frame: CPU nanoseconds per tail, the bodies' moves included.
// Each body is made with neighbours of its own in between, so tails and poses lie in memory as
// a deployed satellite's do, not packed as a loop of allocations would pack them.
#include <benchmark/benchmark.h>

#include <vector>

#include "FlatReference.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/render/ParticleSystem.h"

namespace {

using namespace sky;

void BM_TailFrame(benchmark::State& state) {
  Time::Reset();
  const int n = static_cast<int>(state.range(0));
  Scene scene;
  std::vector<Object*> pivots;
  pivots.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    Object* pivot = scene.CreateObject("Orbitee");
    Object* body = scene.CreateObject("Satellite", pivot);
    scene.CreateObject("Body", body);
    body->SetLocalPosition({200.f + static_cast<float>(i % 997), 0.f, 0.f});
    Object* tail = scene.CreateObject("Tail", body);
    auto* ps = tail->AddComponent<ParticleSystem>();
    ps->emissionRate = 30.f;
    ps->startLifetime = 2.5f;
    ps->startSpeed = 0.f;
    ps->maxParticles = 120;
    pivots.push_back(pivot);
  }
  scene.RunFrames(180);  // tails fill up
  float angle = 0.f;
  bench::CpuClock clock;
  for (auto _ : state) {
    angle += 1.f;
    for (Object* p : pivots) p->SetLocalEulerAngles({0.f, angle, 0.f});
    scene.RunFrame(1.f / 60.f);
  }
  state.counters["cpu_ns_per_tail"] = clock.ElapsedNs() / static_cast<double>(state.iterations()) / n;
}
BENCHMARK(BM_TailFrame)->Arg(2000)->Arg(10000)->ArgName("tails")->Unit(benchmark::kMicrosecond);

}  // namespace
