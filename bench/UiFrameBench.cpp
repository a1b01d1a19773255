// The overlay's per-frame work on a HUD-sized canvas: layout, pointer pass and the batch of
// triangles (glyphs already in the atlas), without drawing.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBatch.h"

namespace sky {
namespace {

// Twelve panels, each with a background, a bar pair, a slider and three lines of text.
void BuildHud(Scene& scene) {
  Object* c = scene.CreateObject("Canvas");
  c->AddComponent<Canvas>();
  for (int i = 0; i < 12; ++i) {
    Object* panel = scene.CreateObject("Panel", c);
    auto* rt = panel->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = Vec2(0.f);
    rt->pivot = Vec2(0.f);
    rt->anchoredPosition = {20.f + 310.f * (i % 6), 40.f + 500.f * (i / 6)};
    rt->sizeDelta = {300, 420};
    panel->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
    for (int b = 0; b < 2; ++b) {
      Object* bar = scene.CreateObject("Bar", panel);
      auto* brt = bar->AddComponent<RectTransform>();
      brt->anchorMin = {0.1f, 0.1f + 0.1f * b};
      brt->anchorMax = {0.9f, 0.15f + 0.1f * b};
      brt->sizeDelta = Vec2(0.f);
      auto* im = bar->AddComponent<Image>();
      im->type = Image::Type::Filled;
      im->fillMethod = b ? Image::FillMethod::Radial360 : Image::FillMethod::Horizontal;
      im->SetFillAmount(0.3f + 0.2f * b);
    }
    Object* s = scene.CreateObject("Slider", panel);
    auto* srt = s->AddComponent<RectTransform>();
    srt->sizeDelta = {240, 20};
    s->AddComponent<Image>();
    s->AddComponent<Slider>()->SetValue(0.5f);
    for (int t = 0; t < 3; ++t) {
      Object* line = scene.CreateObject("Line", panel);
      auto* lrt = line->AddComponent<RectTransform>();
      lrt->anchorMin = {0, 1};
      lrt->anchorMax = {1, 1};
      lrt->pivot = {0.5f, 1};
      lrt->anchoredPosition = {0, -10.f - 40.f * t};
      lrt->sizeDelta = {-20, 36};
      auto* text = line->AddComponent<Text>();
      text->text = "Deployed satellite on e=0.2500orbit @-12.5RPM";
      text->fontSize = 18;
    }
  }
}

void BM_UiHudFrame(benchmark::State& state) {
  Screen::SetSize(1920, 1080);
  Scene scene;
  BuildHud(scene);
  GlyphAtlas atlas;
  UiBatch batch;
  batch.Build(scene, atlas);  // fills the atlas and the text layouts once
  for (auto _ : state) {
    Canvas::UpdateLayout(scene);
    EventSystem::Process(scene);
    atlas.BeginFrame();
    batch.Build(scene, atlas);
    benchmark::DoNotOptimize(batch.Vertices().data());
  }
  state.counters["vertices"] = static_cast<double>(batch.Vertices().size());
  state.counters["draws"] = static_cast<double>(batch.Draws().size());
  EventSystem::Reset();
  Screen::Reset();
}
BENCHMARK(BM_UiHudFrame)->Unit(benchmark::kMicrosecond);

// A message log line changing every frame: layout of a new text each time.
void BM_UiTextRelayout(benchmark::State& state) {
  Screen::SetSize(1920, 1080);
  Scene scene;
  Object* c = scene.CreateObject("Canvas");
  c->AddComponent<Canvas>();
  Object* o = scene.CreateObject("Log", c);
  o->AddComponent<RectTransform>()->sizeDelta = {600, 800};
  auto* text = o->AddComponent<Text>();
  std::string lines;
  for (int i = 0; i < 20; ++i) lines += "Deployed satellite on e=0.2500orbit @-12.5RPM and a little more to wrap\n";
  int n = 0;
  for (auto _ : state) {
    text->text = lines;
    text->text.back() = static_cast<char>('a' + (n++ % 26));
    benchmark::DoNotOptimize(text->Layout().Glyphs().data());
  }
  Screen::Reset();
}
BENCHMARK(BM_UiTextRelayout)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky
