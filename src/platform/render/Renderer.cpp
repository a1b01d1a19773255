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

Vec3 Renderer::BoundsCenter() const { return GetObject() ? GetObject()->Position() : Vec3(0.f); }

float Renderer::BoundsRadius() const {
  if (!GetObject()) return 0.5f;
  Vec3 s = glm::abs(GetObject()->LossyScale());
  return 0.5f * std::max({s.x, s.y, s.z});
}

}  // namespace sky
