#include "orbits/NoChildDestroyer.h"

#include "platform/Object.h"
#include "platform/PoseStore.h"
#include "platform/Scene.h"

namespace sky {

void NoChildDestroyer::LateUpdate() {
  // The pose links mirror the children: asked there, the object is reached only when it goes.
  if (!PoseStore::HasChildren(OwnerPose())) Scene::Destroy(GetObject());
}

}  // namespace sky
