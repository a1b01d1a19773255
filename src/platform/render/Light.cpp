#include "platform/render/Light.h"

#include "platform/Object.h"

namespace sky {

void Light::Awake() { ComponentList<Light>::Add(this, slot); }
void Light::OnDestroy() { ComponentList<Light>::Remove(this, slot); }
Light::~Light() { ComponentList<Light>::Remove(this, slot); }

Vec3 Light::Direction() const { return GetObject() ? GetObject()->Forward() : VecForward; }

}  // namespace sky
