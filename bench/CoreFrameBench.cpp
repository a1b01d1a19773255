// One frame of N objects with one trivial every-frame component, beside a bare loop doing the
// same work over a flat array; an allocation counter shows the frame allocates nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "AllocationCount.h"

#include "platform/Scene.h"
#include "platform/Time.h"

namespace {
std::atomic<std::size_t> allocations{0};
}

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

std::size_t BenchAllocationCount() { return allocations.load(); }

namespace {

class Counter : public sky::Component {
  SKY_COMPONENT(Counter)
 public:
  float value = 0.f;
  void Update() override { value += sky::Time::DeltaTime(); }
};

void BM_SceneFrame(benchmark::State& state) {
  sky::Time::Reset();
  sky::Scene scene;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) scene.CreateObject("o")->AddComponent<Counter>();
  scene.RunFrames(2);  // first-frame calls out of the way
  std::size_t before = allocations.load();
  for (auto _ : state) scene.RunFrame(1.f / 60.f);
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations.load() - before) /
                                                          static_cast<double>(state.iterations()));
  state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SceneFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same update as a virtual call over a flat array of heap objects, no scene around it.
void BM_BareLoop(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<Counter>> items;
  for (int i = 0; i < n; ++i) items.push_back(std::make_unique<Counter>());
  for (auto _ : state) {
    for (auto& c : items) c->Update();
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
