#include "platform/render/RenderSystem.h"

#include "platform/render/RenderBackend.h"
#include "platform/render/VisibilitySystem.h"

namespace sky {

void RenderSystem::OnRender(Scene& scene) {
  VisibilitySystem::Run(scene);
  if (backend) backend->DrawFrame(scene);
}

}  // namespace sky
