// Mixing cost per 60 Hz frame of output with many voices, placed and flat, some looping.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioMixer.h"

namespace sky {
namespace {

void BM_AudioMixFrame(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  AudioMixer mixer(48000);
  Ref<AudioClip> hum = AudioClips::Get(AudioClips::OrbitHum);
  for (int i = 0; i < voices; ++i) {
    AudioMixer::VoiceParams p;
    p.loop = true;
    p.spatialBlend = (i % 2) ? 0.6f : 0.f;
    p.position = {static_cast<float>(i) * 10.f, 0, 50};
    mixer.Start(hum, p);
  }
  std::vector<float> out(800 * 2);
  for (auto _ : state) {
    mixer.Render(out.data(), 800);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * voices * 800);
}
BENCHMARK(BM_AudioMixFrame)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky
