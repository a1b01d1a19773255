#pragma once
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace sky {

class CelestialObject;
class Image;
class Missile;
class Object;
class UniverseManager;

// Mounts a copy of the current missile type at the pad's own pose under the body in focus,
// loads one of the pad's warheads into it, ignites it and launches it at that body. The pad
// keeps only the last missile; earlier ones fly on by themselves.
class LaunchPad : public Component {
  SKY_COMPONENT(LaunchPad)
 public:
  Ref<UniverseManager> universeManager;        // source of the body in focus
  std::vector<Ref<Missile>> missileTemplates;  // missile types, on template objects
  std::vector<Ref<Object>> warheads;           // warhead templates loaded into the missiles
  float warheadScale = 10.f;                   // uniform local scale of a loaded warhead
  float damage = 100.f;                        // contact damage given to each mounted missile
  Ref<Image> missleIconHolder;                 // shows the current type's icon
  // Optional magazine: -1 (the default) fires without limit. Otherwise each missile mounted
  // uses one of missilesLeft, Fire does nothing at 0, and RefillMissiles puts it back to
  // missileCapacity (a reward, for example).
  std::int32_t missileCapacity = -1;
  std::int32_t missilesLeft = -1;
  Ref<Missile> missile;            // mounted last
  std::int32_t missileIndex = -1;  // current type; -1: none

  void Fields(FieldVisitor& v) override;
  void Start() override;

  virtual void Fire();
  void ProceedToNextMissile();
  void RefillMissiles() { missilesLeft = missileCapacity; }

 protected:
  // -1: a random warhead. False, with nothing left in the scene, when there is no type, no
  // warhead or no body in focus.
  virtual bool Mount(std::int32_t warheadIndex);
  virtual bool Ignite();
  virtual void Launch();

 private:
  CelestialObject* BodyInFocus() const;
};

}  // namespace sky
