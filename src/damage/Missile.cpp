#include "damage/Missile.h"

#include <cmath>

#include "damage/ItemContactDamager.h"
#include "orbits/CelestialObject.h"
#include "orbits/SpinController.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/render/ParticleSystem.h"

namespace sky {

void Missile::Fields(FieldVisitor& v) {
  v("warheadTemplate", warheadTemplate);
  v("warheadTemplateScale", warheadTemplateScale);
  v("warheadLoadingPoint", warheadLoadingPoint);
  v("warheadSpinningSpeed", warheadSpinningSpeed);
  v("settings", settings);
  v("itemContactDamager", itemContactDamager);
  v("missileSpinController", missileSpinController);
  v("warhead", warhead);
  v("timer", timer);
  v("speed", speed);
  v("launchingCO", launchingCO);
}

void Missile::Awake() {
  Object* self = GetObject();
  itemContactDamager = self->GetComponent<ItemContactDamager>();
  missileSpinController = self->GetComponent<SpinController>();
  // Read back from a dump: its warhead is loaded, and in flight its roll and exhaust are on.
  if (Restoring()) return;

  if (const Object* tpl = warheadTemplate.Get()) {
    if (Scene* scene = GetScene()) {
      if (Object* copy = scene->Instantiate(*tpl)) {
        copy->SetLocalScale(Vec3(warheadTemplateScale));
        warhead = copy;
        LoadWarhead(copy);
      }
    }
  }
  if (SpinController* roll = missileSpinController.Get()) {
    roll->rpm = settings.spinningSpeed;
    roll->stopped = true;
  }
  for (const Ref<ParticleSystem>& nozzle : settings.rocketNozzles) {
    if (ParticleSystem* p = nozzle.Get()) {
      // The nozzles sit below this object and come into being after it: without this they
      // would start themselves right after being stopped.
      p->playOnAwake = false;
      p->Stop(true);
    }
  }
  timer = settings.maxLifeDuration;
}

void Missile::LoadWarhead(Object* clone) {
  if (!clone) return;
  Object* loaded = warhead.Get();
  if (loaded && loaded != clone) Scene::Destroy(loaded);
  // Without a loading point the warhead still rides on the missile and goes with it.
  Object* point = warheadLoadingPoint ? warheadLoadingPoint.Get() : GetObject();
  clone->SetParent(point, false);
  clone->SetLocalPosition(Vec3(0.f));
  clone->SetLocalRotation(Random::Rotation());
  warhead = clone;
}

void Missile::SetDamage(float damageCausable) {
  if (damageCausable >= 0.f && itemContactDamager) itemContactDamager->damage = damageCausable;
}

void Missile::Ignite() {
  if (Object* point = warheadLoadingPoint.Get()) {
    // A second ignition keeps one spin rather than doubling it.
    auto* spin = point->GetComponent<SpinController>();
    if (!spin) spin = point->AddComponent<SpinController>();
    spin->axis = SpinController::Axis::X;
    spin->relativeToLocalSpace = true;
    spin->rpm = warheadSpinningSpeed;
  }
  for (const Ref<ParticleSystem>& nozzle : settings.rocketNozzles)
    if (ParticleSystem* p = nozzle.Get()) p->Play();
}

void Missile::Launch(CelestialObject* co) {
  launchingCO = co;
  speed = settings.initialSpeed;
  if (SpinController* roll = missileSpinController.Get()) {
    roll->rpm = settings.spinningSpeed;
    roll->Resume();
  }
}

void Missile::Update() {
  Object* self = GetObject();
  // Real time: missiles fly on and expire while the game is paused.
  const float dt = Time::UnscaledDeltaTime();
  if (settings.maxLifeDuration > 0.f) {
    if (timer < 0.f) {
      Scene::Destroy(warhead.Get());
      Scene::Destroy(self);
      return;
    }
    timer -= dt;
  }
  if (launchingCO) {
    Home(*self, dt);
  } else if (speed != 0.f) {
    // The body went away in flight: on along the last heading.
    self->SetPosition(self->Position() + self->Forward() * (speed * dt));
  }
}

void Missile::Home(Object& self, float dt) {
  const Object* target = launchingCO->GetObject();
  if (!target) return;
  const Vec3 centre = target->Position();
  const Vec3 v = self.Position() - centre;
  const float d = glm::length(v);
  // At the very centre there is no direction to close in along: stay put this frame.
  if (!(d > 0.f) || !std::isfinite(d)) return;
  const Vec3 u = v / d;
  // Within one step of the centre the remainder carries it past to the other side; it keeps
  // facing along its travel and turns back next frame.
  self.SetPosition(centre + u * (d - speed * dt));
  self.SetRotation(LookRotation(-u, VecUp));
}

void Missile::OnDestroy() { Scene::Destroy(warhead.Get()); }

}  // namespace sky
