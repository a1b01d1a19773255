#include "core/GalaxyManager.h"

#include "core/LookAtController.h"
#include "orbits/CelestialObject.h"
#include "platform/Object.h"
#include "platform/render/Light.h"

namespace sky {

void GalaxyManager::Fields(FieldVisitor& v) {
  v("IDName", IDName);
  v("lightDirectionController", lightDirectionController);
  v("lightTarget", lightTarget);
  v("celestialObjectList", celestialObjectList);
  v("lightSource", lightSource);
}

// A dump holds the list as it was collected (satellites came after it), so it is not collected again.
void GalaxyManager::Awake() {
  if (!Restoring()) SearchCOInChildren();
}

void GalaxyManager::Start() {
  LookAtController* controller = lightDirectionController.Get();
  if (!controller) return;
  lightSource = controller->GetObject()->GetComponent<Light>();
  if (Object* target = lightTarget.Get()) controller->lookAtTarget = target;
}

void GalaxyManager::SetLightTarget(Object* go) {
  if (!go) return;
  lightTarget = go;
  if (LookAtController* controller = lightDirectionController.Get()) controller->lookAtTarget = go;
}

void GalaxyManager::SearchCOInChildren() {
  celestialObjectList.clear();
  for (CelestialObject* co : GetObject()->GetComponentsInChildren<CelestialObject>(true))
    celestialObjectList.emplace_back(co);
}

}  // namespace sky
