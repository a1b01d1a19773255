#include "platform/ui/UiSystem.h"

#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/UiRenderer.h"

namespace sky {

UiSystem::UiSystem(bool draw) : drawing(draw) {}
UiSystem::~UiSystem() = default;

void UiSystem::OnBeginFrame(Scene& scene) {
  Canvas::UpdateLayout(scene);
  EventSystem::Process(scene);
}

void UiSystem::OnRender(Scene& scene) {
  Canvas::UpdateLayout(scene);
  if (!drawing || !Screen::Drawing()) return;
  if (!renderer) {
    renderer = std::make_unique<UiRenderer>();
    if (!renderer->Init()) {
      drawing = false;  // logged by Init; the overlay stays laid out and clickable
      return;
    }
  }
  Vec2 size = PointerInput::ScreenSize();
  renderer->Draw(scene, static_cast<int>(size.x), static_cast<int>(size.y));
}

void UiSystem::OnSceneChange(Scene&) { EventSystem::Reset(); }

}  // namespace sky
