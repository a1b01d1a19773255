#include "platform/ui/UiSystem.h"

#include "platform/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace sky {

class UiRenderer {};

UiSystem::UiSystem(bool draw) : drawing(draw) {}
UiSystem::~UiSystem() = default;

void UiSystem::OnBeginFrame(Scene& scene) {
  Canvas::UpdateLayout(scene);
  EventSystem::Process(scene);
}

void UiSystem::OnRender(Scene& scene) { Canvas::UpdateLayout(scene); }

void UiSystem::OnSceneChange(Scene&) { EventSystem::Reset(); }

}  // namespace sky
