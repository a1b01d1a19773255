#include "orbits/NoChildDestroyer.h"

#include "platform/Object.h"
#include "platform/Scene.h"

namespace sky {

void NoChildDestroyer::LateUpdate() {
  Object* self = GetObject();
  if (self->ChildCount() == 0) Scene::Destroy(self);
}

}  // namespace sky
