#include <benchmark/benchmark.h>
#include <png.h>

#include <cstring>
#include <random>
#include <vector>

#include "RenderBenchWindow.h"
#include "platform/Scene.h"
#include "platform/capture/PngCodec.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextureLibrary.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace sky {
namespace {

constexpr int kW = 1920, kH = 1080;

// A 1080p frame as the game shows it: starfield, a few textured planets. Read from the GL
// window when there is one; otherwise a synthetic frame of stars on black.
const RgbImage& Frame() {
  static RgbImage frame = [] {
    RgbImage img;
    if (auto* bw = bench::RenderBenchWindow::Get(kW, kH)) {
      Scene scene;
      RenderSystem render(bw->gl.get());
      scene.AddSystem(&render);
      bench::BuildPlanetRow(scene);
      scene.RunFrame(1.f / 60.f);
      render.OnRender(scene);
      ScreenCapture::SetBackend(bw->gl.get());
      ScreenCapture::ReadScreen(img);
      ScreenCapture::SetBackend(nullptr);
      if (img.width == kW && img.height == kH) return img;
    }
    img.Resize(kW, kH);
    std::mt19937 rng(5);
    for (int i = 0; i < 6000; ++i) {
      std::uint8_t* p = img.At(static_cast<int>(rng() % kW), static_cast<int>(rng() % kH));
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(100 + rng() % 155);
    }
    return img;
  }();
  return frame;
}

void BM_CaptureReadBack1080p(benchmark::State& state) {
  auto* bw = bench::RenderBenchWindow::Get(kW, kH);
  if (!bw || Screen::Width() != kW || Screen::Height() != kH) {
    state.SkipWithError("no 1920x1080 window");
    return;
  }
  ScreenCapture::SetBackend(bw->gl.get());
  RgbImage img;
  for (auto _ : state) {
    ScreenCapture::ReadScreen(img);
    benchmark::DoNotOptimize(img.pixels.data());
  }
  ScreenCapture::SetBackend(nullptr);
}
BENCHMARK(BM_CaptureReadBack1080p)->Unit(benchmark::kMillisecond);

// Ours: libdeflate at level 2 on "sub"-filtered rows.
void BM_CapturePngEncode(benchmark::State& state) {
  const RgbImage& img = Frame();
  std::vector<std::uint8_t> png;
  for (auto _ : state) {
    PngCodec::Encode(img, png);
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["bytes"] = static_cast<double>(png.size());
}
BENCHMARK(BM_CapturePngEncode)->Unit(benchmark::kMillisecond);

// libpng called directly with its default settings (level 6, adaptive filters).
void BM_CaptureLibpngDefault(benchmark::State& state) {
  const RgbImage& img = Frame();
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    out.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
      png_destroy_write_struct(&png, &info);
      state.SkipWithError("libpng failed");
      return;
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep d, png_size_t n) {
          auto* v = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
          v->insert(v->end(), d, d + n);
        },
        nullptr);
    png_set_IHDR(png, info, kW, kH, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < kH; ++y) png_write_row(png, const_cast<png_bytep>(img.At(0, y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_CaptureLibpngDefault)->Unit(benchmark::kMillisecond);

void BM_CaptureStbImageWrite(benchmark::State& state) {
  const RgbImage& img = Frame();
  int len = 0;
  for (auto _ : state) {
    unsigned char* png = stbi_write_png_to_mem(img.pixels.data(), kW * 3, kW, kH, 3, &len);
    benchmark::DoNotOptimize(png);
    STBIW_FREE(png);
  }
  state.counters["bytes"] = len;
}
BENCHMARK(BM_CaptureStbImageWrite)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sky
