#pragma once
#include "damage/MissleSettings.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace sky {

class CelestialObject;
class ItemContactDamager;
class Object;
class SpinController;

// A homing missile on the root of its template. It sets itself up idle on creation (its own
// warhead loaded, roll and exhaust off), is ignited and launched by a LaunchPad, then closes in
// on the centre of its body at a constant speed on real time, so it flies on through a pause,
// and removes itself after its lifetime. Damage is dealt by the template's ItemContactDamager.
class Missile : public Component {
  SKY_COMPONENT(Missile)
 public:
  Ref<Object> warheadTemplate;        // the missile's own default warhead
  float warheadTemplateScale = 10.f;  // uniform local scale of that warhead
  Ref<Object> warheadLoadingPoint;    // child that holds the warhead and spins it after ignition
  float warheadSpinningSpeed = 50.f;  // revolutions per minute of the loading point, about its X
  MissleSettings settings;
  Ref<ItemContactDamager> itemContactDamager;  // looked up on creation
  Ref<SpinController> missileSpinController;   // the roll, looked up on creation
  Ref<Object> warhead;                         // loaded now
  float timer = 0.f;                           // seconds of lifetime left
  float speed = 0.f;                           // scene units per second; set at launch
  Ref<CelestialObject> launchingCO;            // the body flown at; empty until launched or once it is gone

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Parents `clone` at the loading point (at its origin, turned at random), replacing and
  // destroying a different warhead loaded before.
  void LoadWarhead(Object* clone);
  // Negative values leave the damage as it is.
  void SetDamage(float damageCausable);
  void Ignite();
  void Launch(CelestialObject* co);
  const MissleSettings& GetSettings() const { return settings; }

 private:
  void Home(Object& self, float dt);
};

}  // namespace sky
