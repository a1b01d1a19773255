#include "platform/render/RenderSystem.h"

#include "platform/Screen.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/VisibilitySystem.h"

namespace sky {

Hook<Scene&>& RenderSystem::CamerasPlaced() {
  static Hook<Scene&> hook;
  return hook;
}

void RenderSystem::OnRender(Scene& scene) {
  VisibilitySystem::Run(scene);
  CamerasPlaced().Invoke(scene);
  if (backend && Screen::Drawing()) backend->DrawFrame(scene);
}

}  // namespace sky
