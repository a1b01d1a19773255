// A frame of input while a source floods the screen with touches that never end: new fingers
// beyond what a screen reports are turned away, so the cost stays flat however many arrive.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/InputState.h"

namespace sky {
namespace {

void BM_TouchFloodFrame(benchmark::State& state) {
  const int perFrame = static_cast<int>(state.range(0));
  InputState in;
  std::int64_t next = 0;
  for (auto _ : state) {
    for (int i = 0; i < perFrame; ++i) in.TouchDown(next++, {1.f, 1.f});
    in.EndFrame();
    benchmark::DoNotOptimize(in.TouchCount());
  }
  state.SetItemsProcessed(state.iterations() * perFrame);
}
BENCHMARK(BM_TouchFloodFrame)->Arg(40)->Arg(8000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky
