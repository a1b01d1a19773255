#include "platform/Component.h"

#include "platform/Object.h"
#include "platform/Scene.h"

namespace sky {

Component::Component(const Component& other) : Tracked(other), enabled(other.enabled), moments(other.moments) {}

Component::~Component() = default;

Scene* Component::GetScene() const { return owner ? owner->GetScene() : nullptr; }

void Component::SetEnabled(bool value) { enabled = value; }

bool Component::IsActiveAndEnabled() const {
  return enabled && owner && owner->ActiveInHierarchy() && !owner->IsTemplate();
}

void Component::StopAllRoutines() {
  if (Scene* s = GetScene()) s->KillRoutinesOf(*this);
}

}  // namespace sky
