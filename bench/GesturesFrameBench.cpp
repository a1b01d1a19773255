// One frame of the camera gestures while a finger drags or two fingers pinch: the input frame,
// the pointer test against a HUD of widgets, the swipe, pinch and wheel controls and a slider fed
// through their hooks, as in play.
#include <benchmark/benchmark.h>

#include "AllocationCount.h"
#include "gestures/MouseWheelZoomControl.h"
#include "gestures/OrthogonalSwipeTouchControl.h"
#include "gestures/PinchZoomTouchControl.h"
#include "platform/Input.h"
#include "platform/InputState.h"
#include "platform/InputSystem.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiSystem.h"
#include "scene/UiBuilder.h"

namespace sky {
namespace {

void BM_GesturesFrame(benchmark::State& state) {
  // 0: a one-finger drag, 1: a pinch, 2: the drag with the gesture controls paused (the frame
  // without them, for comparison).
  const bool pinching = state.range(0) == 1;
  const bool baseline = state.range(0) == 2;
  Screen::SetSize(1080, 1920);
  Time::Reset();
  InputState input;
  Input::SetState(&input);
  EventSystem::Reset();
  {
    Scene scene;
    InputSystem inputSystem;
    UiSystem ui;
    scene.AddSystem(&inputSystem);
    scene.AddSystem(&ui);
    // A HUD's worth of widgets the pointer is tested against, none under the fingers.
    Object* canvas = UiBuilder::CreateCanvas(scene, "Interface", 0);
    for (int i = 0; i < 40; ++i)
      UiBuilder::CreatePanel(
          scene, "Panel " + std::to_string(i), canvas,
          UiBuilder::At({1.f, 1.f}, {-30.f, -30.f - 40.f * static_cast<float>(i)}, {200.f, 30.f}, {1.f, 1.f}));
    Slider* sideway = UiBuilder::CreateSlider(scene, "Sideway", canvas,
                                              UiBuilder::At({0.f, 1.f}, {220.f, -40.f}, {380.f, 44.f}));
    sideway->SetMinValue(-3000.f);
    sideway->SetMaxValue(3000.f);
    Slider* fov = UiBuilder::CreateSlider(scene, "FOV", canvas,
                                          UiBuilder::At({0.f, 1.f}, {220.f, -100.f}, {380.f, 44.f}));
    fov->SetMinValue(2.f);
    fov->SetMaxValue(80.f);
    fov->SetValue(40.f);
    Object* gestures = scene.CreateObject("Camera Gestures");
    auto* swipe = gestures->AddComponent<OrthogonalSwipeTouchControl>();
    swipe->SetXScale(6000.f);
    auto slide = [sideway](float v) { sideway->SetValue(sideway->Value() + v); };
    swipe->PositiveXSwipen.Add(slide);
    swipe->NegativeXSwipen.Add(slide);
    auto* pinch = gestures->AddComponent<PinchZoomTouchControl>();
    pinch->DiagonalLengthChanged.Add([fov](float v) { fov->SetValue(fov->Value() + v); });
    gestures->AddComponent<MouseWheelZoomControl>()->WheelZoomed.Add(
        [fov](float v) { fov->SetValue(fov->Value() + v); });

    if (baseline) {
      swipe->Pause();
      pinch->Pause();
      gestures->GetComponent<MouseWheelZoomControl>()->Pause();
    }
    input.TouchDown(1, {400, 600});
    if (pinching) input.TouchDown(2, {700, 600});
    for (int i = 0; i < 3; ++i) scene.RunFrame(1.f / 60.f);
    float step = 4.f;
    float x = 400.f;
    const std::size_t before = BenchAllocationCount();
    for (auto _ : state) {
      // Back and forth, so the slider never rests at a bound.
      x += step;
      if (x > 600.f || x < 300.f) step = -step;
      if (pinching) {
        input.TouchMove(2, {x + 300.f, 600});
      } else {
        input.TouchMove(1, {x, 600});
      }
      scene.RunFrame(1.f / 60.f);
      benchmark::DoNotOptimize(sideway->Value());
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(BenchAllocationCount() - before) /
                                                            static_cast<double>(state.iterations()));
    state.SetLabel(pinching ? "pinch" : baseline ? "drag, controls paused" : "one-finger drag");
    if (!baseline && (pinching ? fov->Value() == 40.f : sideway->Value() == 0.f))
      state.SkipWithError("the gesture moved nothing");
  }
  Input::SetState(nullptr);
  EventSystem::Reset();
  Screen::Reset();
  Time::Reset();
}
BENCHMARK(BM_GesturesFrame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky
