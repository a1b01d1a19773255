#include "platform/render/VisibilitySystem.h"

#include <vector>

#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/VirtualCamera.h"

namespace sky {

std::size_t VisibilitySystem::Run(Scene& scene) {
  VirtualCamera::DriveMainCamera();

  static std::vector<Camera::Frustum> cameras;  // worked out once a frame, not once a renderer
  static std::vector<Handle> becameVisible;
  cameras.clear();
  becameVisible.clear();
  for (const Camera* c : Camera::All())
    if (c->IsActiveAndEnabled() && c->GetScene() == &scene) cameras.push_back(c->ViewFrustum());

  std::size_t count = 0;
  for (Renderer* r : Renderer::All()) {
    if (r->GetScene() != &scene) continue;
    bool seen = false;
    if (r->IsActiveAndEnabled()) {
      Vec3 center = r->BoundsCenter();
      float radius = r->BoundsRadius();
      for (const Camera::Frustum& c : cameras) {
        if (c.SeesSphere(center, radius)) {
          seen = true;
          break;
        }
      }
    }
    if (seen && !r->visible) becameVisible.push_back(r->GetHandle());
    r->visible = seen;
    count += seen ? 1 : 0;
  }
  // Notified after the walk: the moment may create or destroy renderers.
  for (Handle h : becameVisible) {
    auto* r = static_cast<Renderer*>(Tracked::Resolve(h));
    if (r && r->GetObject()) scene.NotifyBecameVisible(*r->GetObject());
  }
  return count;
}

}  // namespace sky
