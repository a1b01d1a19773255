// What a screenshot costs the game's own thread: frames of a 1920x1080 scene with and without
// a temporary capture, a plain copy of the frame's bytes for scale, and the frame-time p99 of a
// run with a capture every 30 frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <vector>

#include "RenderBenchWindow.h"
#include "capture/CaptureScreen.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Scene.h"
#include "platform/capture/CaptureSystem.h"
#include "platform/capture/PngCodec.h"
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

// Camera, light and four textured planets in a 1080p window that presents every frame.
struct ShareScene {
  bench::RenderBenchWindow* bw = nullptr;
  Scene scene;
  RenderSystem render;
  CaptureSystem capture;
  CaptureScreen* cs = nullptr;
  std::filesystem::path cache;

  bool Open() {
    bw = bench::RenderBenchWindow::Get(kW, kH);
    if (!bw || Screen::Width() != kW || Screen::Height() != kH) return false;
    render.SetBackend(bw->gl.get());
    scene.AddSystem(&render);
    scene.AddSystem(&capture);
    scene.AddSystem(bw->window.get());
    ScreenCapture::SetBackend(bw->gl.get());
    cache = std::filesystem::temp_directory_path() / "skyloom-share-bench";
    std::filesystem::create_directories(cache);
    Application::SetTemporaryCachePath(cache.string());
    bench::BuildPlanetRow(scene);
    cs = scene.CreateObject("Share")->AddComponent<CaptureScreen>();
    scene.RunFrames(3);
    return true;
  }
  ~ShareScene() {
    ScreenCapture::Flush();
    ScreenCapture::SetBackend(nullptr);
    Application::SetTemporaryCachePath("");
    std::error_code ec;
    std::filesystem::remove_all(cache, ec);
  }
};

// Two frames a round: the frame of the request and the one after it, which takes the read-back
// over to the writer. Encoding and writing run on the worker and are waited for untimed.
void ShareFrames(benchmark::State& state, bool withCapture) {
  ShareScene s;
  if (!s.Open()) {
    state.SkipWithError("no 1920x1080 window");
    return;
  }
  for (auto _ : state) {
    if (withCapture) s.cs->SaveToTemporaryFile();
    s.scene.RunFrame(1.f / 60.f);
    s.scene.RunFrame(1.f / 60.f);
    state.PauseTiming();
    ScreenCapture::Flush();
    s.scene.RunFrame(1.f / 60.f);  // delivers the result, so the next round starts clean
    state.ResumeTiming();
  }
}
void BM_ShareTwoFramesWithoutCapture(benchmark::State& state) { ShareFrames(state, false); }
void BM_ShareTwoFramesWithCapture(benchmark::State& state) { ShareFrames(state, true); }
BENCHMARK(BM_ShareTwoFramesWithoutCapture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShareTwoFramesWithCapture)->Unit(benchmark::kMillisecond)->UseRealTime();

// For scale: one copy of a 1080p frame's RGB bytes.
void BM_ShareMemcpyFrameBytes(benchmark::State& state) {
  std::vector<std::uint8_t> from(static_cast<std::size_t>(kW) * kH * 3, 7), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(from.size()));
}
BENCHMARK(BM_ShareMemcpyFrameBytes)->Unit(benchmark::kMillisecond);

// The desktop's one main-thread extra, a frame after the picture: copying the PNG of a noisy
// 1080p frame (a worst case for its size) into the pictures folder.
void BM_ShareDesktopCopy(benchmark::State& state) {
  RgbImage img;
  img.Resize(kW, kH);
  std::uint32_t x = 1;
  for (auto& b : img.pixels) b = static_cast<std::uint8_t>((x = x * 1664525u + 1013904223u) >> 24);
  std::vector<std::uint8_t> png;
  PngCodec::Encode(img, png);
  const auto dir = std::filesystem::temp_directory_path() / "skyloom-share-copy-bench";
  std::filesystem::create_directories(dir);
  const std::string from = (dir / "a.png").string(), to = (dir / "b.png").string();
  Files::WriteBytes(from, png.data(), png.size());
  for (auto _ : state) {
    // Each copy takes a fresh name, as a picture does; the file goes so the next finds "b.png" free.
    const std::string written = Files::CopyToFreeName(from, to, "_");
    benchmark::DoNotOptimize(written);
    state.PauseTiming();
    std::filesystem::remove(written);
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(png.size());
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_ShareDesktopCopy)->Unit(benchmark::kMillisecond);

// 300 frames, a capture every 30 frames or none: the 99th percentile of the frame times.
void SharePercentile(benchmark::State& state, bool withCaptures) {
  ShareScene s;
  if (!s.Open()) {
    state.SkipWithError("no 1920x1080 window");
    return;
  }
  std::vector<double> ms(300);
  double p99 = 0.0, mean = 0.0;
  for (auto _ : state) {
    for (int f = 0; f < 300; ++f) {
      if (withCaptures && f % 30 == 0) s.cs->SaveToTemporaryFile();
      auto t0 = std::chrono::steady_clock::now();
      s.scene.RunFrame(1.f / 60.f);
      ms[static_cast<std::size_t>(f)] =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    state.PauseTiming();
    ScreenCapture::Flush();
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    p99 = sorted[static_cast<std::size_t>(0.99 * 299.0 + 0.5)];
    mean = 0.0;
    for (double v : ms) mean += v / 300.0;
    state.ResumeTiming();
  }
  state.counters["p99_ms"] = p99;
  state.counters["mean_ms"] = mean;
}
void BM_Share300FramesNoCapture(benchmark::State& state) { SharePercentile(state, false); }
void BM_Share300FramesCaptureEvery30(benchmark::State& state) { SharePercentile(state, true); }
BENCHMARK(BM_Share300FramesNoCapture)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Share300FramesCaptureEvery30)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace sky
