#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace sky {

class CelestialObject;
class Light;
class LookAtController;
class Object;

// The container of one star system: its display name, the bodies below it and the light that is
// aimed at the body in focus.
class GalaxyManager : public Component {
  SKY_COMPONENT(GalaxyManager)
 public:
  std::string IDName;                              // display name
  Ref<LookAtController> lightDirectionController;  // turns the galaxy's light
  Ref<Object> lightTarget;                         // what the light is aimed at
  // The bodies below the galaxy, in scene-tree order. The universe controller steps its focus
  // through this very list.
  std::vector<Ref<CelestialObject>> celestialObjectList;
  Ref<Light> lightSource;  // the light on the controller's object, found at the first frame

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  const std::string& GetIDName() const { return IDName; }
  std::vector<Ref<CelestialObject>>& GetCelestialObjectList() { return celestialObjectList; }
  void SetLightTarget(Object* go);
  void ClearCOList() { celestialObjectList.clear(); }
  // Every body on this object and below it, inactive ones too, parents before children.
  void SearchCOInChildren();
};

}  // namespace sky
