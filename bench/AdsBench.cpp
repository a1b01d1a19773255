// The house ads' costs: painting the pictures at start (once per picture), building the whole
// main scene with them, and a frame of the banner and its placements while shown.
#include <benchmark/benchmark.h>

#include "ads/AdSystem.h"
#include "ads/SelfAdBanner.h"
#include "ads/ShowBannerAds.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scene/AdArtwork.h"
#include "scene/MainScene.h"

namespace sky {
namespace {

AdCatalogue::Entry Entry() {
  AdCatalogue::Entry e;
  e.title = "SKYLOOM";
  e.line = "Form star systems. Put satellites on orbit.";
  e.action = "Get it";
  return e;
}

void BM_PaintAdPicture(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const AdCatalogue::Entry e = Entry();
  for (auto _ : state) benchmark::DoNotOptimize(AdArtwork::Paint(e, w, h, "bench ad"));
  state.SetItemsProcessed(state.iterations() * w * h);
}
BENCHMARK(BM_PaintAdPicture)->Args({1024, 160})->Args({1024, 576})->Args({576, 1024})->Unit(benchmark::kMillisecond);

void BM_MainSceneBuild(benchmark::State& state) {
  for (auto _ : state) {
    Scene scene;
    benchmark::DoNotOptimize(MainScene::Build(scene));
  }
}
BENCHMARK(BM_MainSceneBuild)->Unit(benchmark::kMillisecond);

// A shown banner with two placements checking it: what the ads add to every frame.
void BM_BannerFrame(benchmark::State& state) {
  Scene scene;
  Object* ads = scene.CreateObject("Ads");
  auto* banner = ads->AddComponent<SelfAdBanner>();
  Object* holder = scene.CreateObject("Holder", ads);
  holder->AddComponent<RectTransform>()->sizeDelta = {640.f, 100.f};
  banner->imageHolder = holder->AddComponent<Image>();
  banner->btnBanner = holder->AddComponent<Button>();
  banner->updatePeriod = 0.1f;  // a new picture every few frames: the worst case
  for (int i = 0; i < 3; ++i) banner->bannerImageList.push_back({nullptr, "product"});
  ads->AddComponent<AdSystem>();
  for (const char* name : {"Level Transit", "Game Playing"}) {
    auto* t = scene.CreateObject(name)->AddComponent<ShowBannerAds>();
    t->adUnitName = name;
    t->checkOnStart = true;
    t->checkPeriod = 0.05f;
  }
  scene.RunFrames(2);
  for (auto _ : state) scene.RunFrame(1.f / 60.f);
}
BENCHMARK(BM_BannerFrame);

}  // namespace
}  // namespace sky
