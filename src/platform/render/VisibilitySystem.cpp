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

  // The renderers' records, not the renderers: a renderer is reached only when its answer turns.
  std::size_t count = 0;
  const std::vector<Renderer*>& renderers = Renderer::All();
  std::vector<Renderer::Record>& records = Renderer::RecordList();
  for (std::size_t i = 0; i < records.size(); ++i) {
    Renderer::Record& record = records[i];
    if (record.scene != &scene) continue;
    bool seen = false;
    if (record.active) {
      Vec3 center = Renderer::BoundsCenterOf(record.pose);
      float radius = Renderer::BoundsRadiusOf(record.pose);
      for (const Camera::Frustum& c : cameras) {
        if (c.SeesSphere(center, radius)) {
          seen = true;
          break;
        }
      }
    }
    if (seen != record.visible) {
      Renderer* r = renderers[i];
      if (seen) becameVisible.push_back(r->GetHandle());
      r->SetVisible(seen);
    }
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
