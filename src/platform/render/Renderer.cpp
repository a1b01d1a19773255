#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/Object.h"

namespace sky {

void Renderer::Awake() { ComponentList<Renderer>::Add(this, slot); }
void Renderer::OnDestroy() {
  ComponentList<Renderer>::Remove(this, slot);
  visible = false;
}
Renderer::~Renderer() { ComponentList<Renderer>::Remove(this, slot); }

// By the pose slot kept on the component: the visibility pass asks every renderer, and reaching
// the object first would cost a cache miss each.
Vec3 Renderer::BoundsCenter() const {
  return OwnerPose() != PoseStore::kNone ? PoseStore::Position(OwnerPose()) : Vec3(0.f);
}

float Renderer::BoundsRadius() const {
  if (OwnerPose() == PoseStore::kNone) return 0.5f;
  // A spinning sphere's world goes stale every frame; its scale needs none of it worked out.
  Vec3 s = glm::abs(PoseStore::WorldScale(OwnerPose()));
  return 0.5f * std::max({s.x, s.y, s.z});
}

}  // namespace sky
