#include "platform/render/RenderSystem.h"

#include "platform/Screen.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/VisibilitySystem.h"

namespace sky {

void RenderSystem::OnRender(Scene& scene) {
  VisibilitySystem::Run(scene);
  if (backend && Screen::Drawing()) backend->DrawFrame(scene);
}

}  // namespace sky
