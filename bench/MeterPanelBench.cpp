// One HUD frame with the velocity meter panel fed every frame: the sensor, the controller's
// feed, the meter's easing and drawing, layout and the triangle batch, for each meter style.
#include <benchmark/benchmark.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "AllocationCount.h"
#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "followers/InstantMotion.h"
#include "hud/DisplayXYZ.h"
#include "hud/MeterPanelManager.h"
#include "platform/AssetReader.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/SceneLoader.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/UiBatch.h"
#include "scene/MainScene.h"
#include "scene/SceneGenerators.h"

namespace sky {
namespace {

// Circles the origin, as a focused body would.
class Orbiter : public Component {
  SKY_COMPONENT(Orbiter)
 public:
  float angle = 0.f;
  void Update() override {
    angle += 0.02f;
    GetObject()->SetPosition({3000.f * std::cos(angle), 100.f * std::sin(angle * 3.f), 3000.f * std::sin(angle)});
  }
};

// The shipped scene's meter panel block, on a canvas of its own beside a controller.
const nlohmann::json* FindEntry(const nlohmann::json& list, const std::string& name) {
  for (const nlohmann::json& entry : list) {
    if (entry.value("name", "") == name) return &entry;
    if (const auto it = entry.find("children"); it != entry.end())
      if (const nlohmann::json* found = FindEntry(*it, name)) return found;
  }
  return nullptr;
}

MeterPanelManager* LoadMeterPanel(Scene& scene) {
  nlohmann::json file;
  std::string error;
  if (!SceneLoader::ReadFile(MainScene::ShippedFile(), file, error)) return nullptr;
  const nlohmann::json* panel = FindEntry(file["objects"], "Meter Panel");
  if (!panel) return nullptr;
  SceneGenerators::RegisterAll(SceneSettings{});
  const nlohmann::json part = {
      {"objects",
       {{{"name", "Interface"},
         {"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}, {"fields", {{"referenceResolution", {1920, 1080}}}}}}},
         {"children",
          {{{"generate", "Rect"}, {"name", "Game Control Menu"}, {"place", {{"stretch", {0, 0, 0, 0}}}},
            {"children", {*panel}}}}}},
        {{"name", "Universe"}, {"components", {{{"type", "UniverseManager"}}}}}}}};
  if (!SceneLoader::Load(scene, part, {}, error)) return nullptr;
  Object* o = scene.Find("Interface/Game Control Menu/Meter Panel");
  return o ? o->GetComponent<MeterPanelManager>() : nullptr;
}

void BM_MeterPanelFrame(benchmark::State& state) {
  Screen::SetSize(1920, 1080);
  Time::Reset();
  Scene scene;
  MeterPanelManager* panel = LoadMeterPanel(scene);
  if (!panel) {
    state.SkipWithError("the shipped scene has no meter panel to load");
    return;
  }
  auto* um = scene.Find("Universe")->GetComponent<UniverseManager>();
  Object* anchor = scene.CreateObject("Camera Anchor");
  anchor->AddComponent<Orbiter>();
  um->imFlyingObject = anchor->AddComponent<InstantMotion>();
  scene.RunFrames(2);
  for (int i = 0; i < state.range(0); ++i) panel->ProceedToNextMeter();
  GlyphAtlas atlas;
  UiBatch batch;
  // Warm-up: first frames of the chosen meter, the atlas and the text layouts.
  for (int i = 0; i < 3; ++i) {
    scene.RunFrame(1.f / 60.f);
    Canvas::UpdateLayout(scene);
    batch.Build(scene, atlas);
  }
  const std::size_t before = BenchAllocationCount();
  for (auto _ : state) {
    scene.RunFrame(1.f / 60.f);
    Canvas::UpdateLayout(scene);
    EventSystem::Process(scene);
    atlas.BeginFrame();
    batch.Build(scene, atlas);
    benchmark::DoNotOptimize(batch.Vertices().data());
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(BenchAllocationCount() - before) /
                                                          static_cast<double>(state.iterations()));
  state.counters["vertices"] = static_cast<double>(batch.Vertices().size());
  state.SetLabel(um->xyzMeter ? std::string(um->xyzMeter->GetObject()->name) : "none");
  EventSystem::Reset();
  Screen::Reset();
  Time::Reset();
}
BENCHMARK(BM_MeterPanelFrame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky
