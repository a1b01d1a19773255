#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "RenderBenchWindow.h"
#include "platform/Scene.h"
#include "platform/capture/CaptureSystem.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextureLibrary.h"

namespace sky {
namespace {

constexpr int kW = 1920, kH = 1080;
constexpr const char* kShot = "/tmp/skyloom_bench_capture.png";
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A 1080p game frame (starfield, four textured planets) drawn, captured on request and shown
// as the game's loop does it.
struct CaptureScene {
  explicit CaptureScene(bench::RenderBenchWindow& bw) : window(bw), render(bw.gl.get()) {
    scene.AddSystem(&render);
    scene.AddSystem(&capture);
    bench::BuildPlanetRow(scene);
    ScreenCapture::SetBackend(bw.gl.get());
    for (int i = 0; i < 5; ++i) Frame();
  }
  ~CaptureScene() {
    ScreenCapture::Flush();
    ScreenCapture::SetBackend(nullptr);
    std::remove(kShot);
  }
  // One frame as the main thread spends it, present included.
  double Frame() {
    auto t0 = Clock::now();
    scene.RunFrame(1.f / 60.f);
    window.window->Present();
    return Ms(Clock::now() - t0);
  }
  bench::RenderBenchWindow& window;
  Scene scene;
  RenderSystem render;
  CaptureSystem capture;
};

bench::RenderBenchWindow* Window1080(benchmark::State& state) {
  auto* bw = bench::RenderBenchWindow::Get(kW, kH);
  if (!bw || Screen::Width() != kW || Screen::Height() != kH) {
    state.SkipWithError("no 1920x1080 window");
    return nullptr;
  }
  return bw;
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}
double Mean(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s += x;
  return v.empty() ? 0.0 : s / static_cast<double>(v.size());
}

// 300 frames, with (argument 1) or without (0) a screenshot asked for every 30 frames. Beside
// the p99, the frames of the request and the two after it (where a deferred read-back lands)
// are shown apart from the plain frames.
void BM_CaptureFrameTimes(benchmark::State& state) {
  auto* bw = Window1080(state);
  if (!bw) return;
  const bool capture = state.range(0) != 0;
  CaptureScene cs(*bw);
  std::vector<double> all, request, after, plain;
  for (auto _ : state) {
    for (int f = 0; f < 300; ++f) {
      if (capture && f % 30 == 0) ScreenCapture::CaptureScreenshot(kShot);
      double ms = cs.Frame();
      all.push_back(ms);
      if (capture && f % 30 == 0)
        request.push_back(ms);
      else if (capture && f % 30 <= 2)
        after.push_back(ms);
      else
        plain.push_back(ms);
    }
    state.PauseTiming();
    ScreenCapture::Flush();
    state.ResumeTiming();
  }
  state.counters["p99_ms"] = Percentile(all, 0.99);
  state.counters["median_ms"] = Percentile(all, 0.5);
  state.counters["plain_ms"] = Mean(plain);
  if (capture) {
    state.counters["request_frame_ms"] = Mean(request);
    state.counters["next_2_frames_ms"] = Mean(after);
  }
}
BENCHMARK(BM_CaptureFrameTimes)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor for a capture's main-thread cost: copying one 1080p frame's bytes (RGBA, as the
// read-back delivers them) from one buffer to another.
void BM_CaptureFrameMemcpy(benchmark::State& state) {
  std::vector<std::uint8_t> from(static_cast<std::size_t>(kW) * kH * 4, 7), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CaptureFrameMemcpy)->Unit(benchmark::kMillisecond);

// From the request to the file being complete, with frames running meanwhile.
void BM_CaptureRequestToFile(benchmark::State& state) {
  auto* bw = Window1080(state);
  if (!bw) return;
  CaptureScene cs(*bw);
  for (auto _ : state) {
    bool done = false;
    ScreenCapture::CaptureScreenshot(kShot, [&](bool, const std::string&) { done = true; });
    for (int f = 0; f < 600 && !done; ++f) cs.Frame();
    if (!done) state.SkipWithError("the screenshot never completed");
  }
}
BENCHMARK(BM_CaptureRequestToFile)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace sky
