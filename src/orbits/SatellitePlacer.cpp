/*
 * Keeps one template selected and, on request, copies it into the scene as a satellite of a host
 * body. A fresh start selects the first template and ProceedToNextSatellite steps through the
 * list; both go through ProceedToSatellite to update the icon. Place takes the current body from
 * the universe manager and leaves the rest to PlaceOnOrbit, which copies the template at the
 * selected index, gives it a drawn or copied orbit, and only then attaches it to the host.
 */
#include "orbits/SatellitePlacer.h"

#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "damage/ItemHealth.h"
#include "damage/SelftDestructionController.h"
#include "orbits/CelestialObject.h"
#include "orbits/EllipticSpinController.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SceneOperations.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"

namespace sky {

SKY_OPERATIONS(SatellitePlacer) { ops.Add("ProceedToNextSatellite", &SatellitePlacer::ProceedToNextSatellite); }

void SatellitePlacer::Fields(FieldVisitor& v) {
  v("universeManager", universeManager);
  v("satelliteTemplates", satelliteTemplates);
  v("majorDiameterRatioRange", majorDiameterRatioRange);
  v("majorDiameterTopUpValue", majorDiameterTopUpValue);
  v("focusOffsetFactorUpperLimit", focusOffsetFactorUpperLimit);
  v("orbitalPeriodRange", orbitalPeriodRange);
  v("orbitalPeriapsisArgumentRange", orbitalPeriapsisArgumentRange);
  v("orbitalAscendingNodeLongitudeRange", orbitalAscendingNodeLongitudeRange);
  v("orbitalInclinationRange", orbitalInclinationRange);
  v("catchingOrbitAudio", catchingOrbitAudio);
  v("tailEffectTemplate", tailEffectTemplate);
  v("satelliteIconHolder", satelliteIconHolder);
  v("audsrc", audsrc);
  v("satelliteIndex", satelliteIndex);
}

void SatellitePlacer::Start() {
  audsrc = GetObject()->GetComponent<AudioSource>();
  // Read back from a dump, the satellite picked is the one that was.
  if (!satelliteTemplates.empty() && !Restoring()) {
    satelliteIndex = 0;
    ProceedToSatellite(0);
  }
}

CelestialObject* SatellitePlacer::Place() {
  if (!universeManager) return nullptr;
  return PlaceOnOrbit(universeManager->GetCurrentCO(), nullptr);
}

void SatellitePlacer::ProceedToNextSatellite() {
  // A negative index means nothing was selected at the start, and an empty list would make the
  // modulo below divide by zero.
  if (satelliteIndex < 0 || satelliteTemplates.empty()) return;
  satelliteIndex = (satelliteIndex + 1) % static_cast<int>(satelliteTemplates.size());
  ProceedToSatellite(satelliteIndex);
}

// Changes the icon only: the callers set satelliteIndex themselves, so an entry whose template is
// gone stays selected and PlaceOnOrbit then returns nullptr.
void SatellitePlacer::ProceedToSatellite(int idx) {
  if (idx < 0 || idx >= static_cast<int>(satelliteTemplates.size())) return;
  const CelestialObject* tpl = satelliteTemplates[idx].Get();
  if (!tpl || !satelliteIconHolder) return;
  // Without an icon the holder keeps the picture it shows.
  if (tpl->icon.Resolve()) satelliteIconHolder->sprite = tpl->icon;
}

CelestialObject* SatellitePlacer::PlaceOnOrbit(CelestialObject* host, const CelestialObject* orbit) {
  if (!host || satelliteIndex < 0 || satelliteIndex >= static_cast<int>(satelliteTemplates.size())) return nullptr;
  const CelestialObject* tpl = satelliteTemplates[satelliteIndex].Get();
  if (!tpl || !tpl->GetObject()) return nullptr;
  Scene* scene = GetScene();
  if (!scene) return nullptr;

  Object* copy = scene->Instantiate(*tpl->GetObject(), Vec3(0.f), QuatIdentity());
  if (!copy) return nullptr;
  auto* satellite = copy->GetComponent<CelestialObject>();
  // The copy is already in the scene, so it has to be removed here or it would stay behind without
  // an orbit.
  if (!satellite) {
    Scene::Destroy(copy);
    return nullptr;
  }

  if (orbit) {
    satellite->DubOrbit(orbit);
  } else {
    // The draws keep this order so a seeded generator repeats a deployment exactly.
    const float d = host->diameter;
    const float r = majorDiameterRatioRange.Draw();
    const float major = majorDiameterTopUpValue + d * r;
    const float f = Random::Range(0.f, focusOffsetFactorUpperLimit);
    // At most f of the gap between the host's surface and the ellipse: the orbit never dips
    // into the host.
    const float focusOffset = (major - d) * 0.5f * f;
    // With d 100, r 2, top-up 200 and f 0.9, major is 400, the gap is 150 and focusOffset 135;
    // minor is then 2 * sqrt(200^2 - 135^2), about 295. The nearest point lies 200 - 135 = 65 from
    // the host's centre, outside its radius of 50.
    const float minor = EllipticSpinController::GetMinorDiameterFromOffset(major, focusOffset);
    const float rate = orbitalPeriodRange.Draw();
    const float a = orbitalPeriapsisArgumentRange.Draw();
    const float l = orbitalAscendingNodeLongitudeRange.Draw();
    const float i = orbitalInclinationRange.Draw();
    satellite->orbitalMajorDiameter = major;
    satellite->orbitalMinorDiameter = minor;
    satellite->orbitalInclination = Vec3(a, l, i);
    satellite->orbitalPeriod = rate;
  }

  if (audsrc && catchingOrbitAudio) {
    if (audsrc->IsPlaying()) audsrc->Stop();
    audsrc->clip = catchingOrbitAudio;
    audsrc->Play();
  }

  copy->AddComponent<SelftDestructionController>();

  if (const ParticleSystem* effect = tailEffectTemplate.Get()) {
    if (Object* tail = scene->Instantiate(*effect->GetObject())) {
      tail->SetParent(copy, true);
      // Centres the tail on the satellite, whatever local position the parenting gave it.
      tail->SetLocalPosition(Vec3(0.f));
      if (auto* health = copy->GetComponent<ItemHealth>()) health->HealthDepleted.DestroyOnInvoke(copy);
    }
  }

  // Comes last because it puts the satellite on its orbit at once, from the fields filled in
  // above.
  host->AttachSibling(satellite);
  return satellite;
}

}  // namespace sky
