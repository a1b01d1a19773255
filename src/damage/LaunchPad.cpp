#include "damage/LaunchPad.h"

#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "damage/Missile.h"
#include "orbits/CelestialObject.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SceneOperations.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"

namespace sky {

SKY_OPERATIONS(LaunchPad) {
  ops.Add("Fire", &LaunchPad::Fire);
  ops.Add("ProceedToNextMissile", &LaunchPad::ProceedToNextMissile);
  ops.Add("RefillMissiles", &LaunchPad::RefillMissiles);
}

void LaunchPad::Fields(FieldVisitor& v) {
  v("universeManager", universeManager);
  v("missileTemplates", missileTemplates);
  v("warheads", warheads);
  v("warheadScale", warheadScale);
  v("damage", damage);
  v("missleIconHolder", missleIconHolder);
  v("missileCapacity", missileCapacity);
  v("missilesLeft", missilesLeft);
  v("missile", missile);
  v("missileIndex", missileIndex);
}

void LaunchPad::Start() {
  if (Restoring()) return;  // the missile picked and the magazine are in the dump
  if (!missileTemplates.empty()) missileIndex = 0;
  // A magazine set in the scene without a count starts full, not unlimited.
  if (missileCapacity >= 0 && missilesLeft < 0) missilesLeft = missileCapacity;
}

void LaunchPad::ProceedToNextMissile() {
  const auto count = static_cast<std::int32_t>(missileTemplates.size());
  if (missileIndex < 0 || count == 0) return;
  missileIndex = (missileIndex + 1) % count;
  const Missile* tpl = missileTemplates[missileIndex].Get();
  // Without a holder or an icon the holder keeps the picture it shows.
  if (tpl && missleIconHolder && tpl->settings.icon) missleIconHolder->sprite = tpl->settings.icon;
}

void LaunchPad::Fire() {
  if (missilesLeft == 0) return;
  if (!Mount(-1)) return;
  if (missilesLeft > 0) --missilesLeft;
  if (Ignite()) Launch();
}

CelestialObject* LaunchPad::BodyInFocus() const { return universeManager ? universeManager->GetCurrentCO() : nullptr; }

bool LaunchPad::Mount(std::int32_t warheadIndex) {
  if (missileIndex < 0 || missileIndex >= static_cast<std::int32_t>(missileTemplates.size())) return false;
  const Missile* tpl = missileTemplates[missileIndex].Get();
  if (!tpl || warheads.empty()) return false;
  // Checked before anything is copied: a missile with nothing to hang under would be a stray.
  CelestialObject* co = BodyInFocus();
  Scene* scene = GetScene();
  if (!co || !scene) return false;

  Object* copy = scene->Instantiate(*tpl->GetObject());
  Missile* mounted = copy ? copy->GetComponent<Missile>() : nullptr;
  if (!mounted) {
    Scene::Destroy(copy);
    return false;
  }
  missile = mounted;
  const Object* pad = GetObject();
  copy->SetParent(co->GetObject(), true);
  copy->SetPositionAndRotation(pad->Position(), pad->Rotation());

  const auto count = static_cast<std::int32_t>(warheads.size());
  if (warheadIndex == -1) warheadIndex = Random::Index(count);
  const std::int32_t pick = ((warheadIndex % count) + count) % count;
  const Object* warheadTemplate = warheads[pick].Get();
  Object* warhead = warheadTemplate ? scene->Instantiate(*warheadTemplate) : nullptr;
  if (!warhead) {
    Scene::Destroy(copy);
    missile.Reset();
    return false;
  }
  warhead->SetLocalScale(Vec3(warheadScale));
  mounted->LoadWarhead(warhead);
  mounted->SetDamage(damage);
  return true;
}

bool LaunchPad::Ignite() {
  Missile* m = missile.Get();
  if (!m) return false;
  m->Ignite();
  return true;
}

void LaunchPad::Launch() {
  if (Missile* m = missile.Get()) m->Launch(BodyInFocus());
}

}  // namespace sky
