#include "hud/OrbitPaths.h"

#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "orbits/CelestialObject.h"
#include "orbits/EllipticSpinController.h"
#include "platform/Object.h"
#include "platform/Prefs.h"
#include "platform/SceneOperations.h"
#include "platform/render/LineBatch.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Text.h"

namespace sky {

SKY_OPERATIONS(OrbitPaths) { ops.Add("ToggleShown", &OrbitPaths::ToggleShown); }

void OrbitPaths::Fields(FieldVisitor& v) {
  v("lines", lines);
  v("universe", universe);
  v("satellitePathLimit", satellitePathLimit);
  v("satelliteTag", satelliteTag);
  v("pathColor", pathColor);
  v("satelliteColor", satelliteColor);
  v("focusColor", focusColor);
  v("shown", shown);
  v("caption", caption);
}

void OrbitPaths::Awake() {
  if (!lines) {
    lines = GetObject()->GetComponent<LineBatch>();
    if (!lines) lines = GetObject()->AddComponent<LineBatch>();
  }
  shown = Prefs::GetFloat(PREFS_KEY, shown ? 1.f : 0.f) > 0.5f;
  WriteCaption();
  if (!beforeDraw.added) {
    beforeDraw.token = RenderSystem::CamerasPlaced().Add([this](Scene& scene) {
      if (&scene == GetScene() && IsActiveAndEnabled()) Refresh();
    });
    beforeDraw.added = true;
  }
}

void OrbitPaths::OnDestroy() {
  if (beforeDraw.added) RenderSystem::CamerasPlaced().Remove(beforeDraw.token);
  beforeDraw.added = false;
}

OrbitPaths::~OrbitPaths() { OnDestroy(); }

bool OrbitPaths::SetShown(bool value) {
  shown = value;
  Prefs::SetFloat(PREFS_KEY, shown ? 1.f : 0.f);
  const bool saved = Prefs::Save();
  Refresh();
  return saved;
}

void OrbitPaths::ToggleShown() {
  // The player acted: a choice that will not last past this run says so on screen too.
  if (!Toggle())
    if (UniverseManager* u = universe.Get()) u->ShowTimedMessage("The orbits setting could not be saved");
  WriteCaption();
}

void OrbitPaths::WriteCaption() {
  if (Text* text = caption.Get()) text->ReplaceFrom("Orbits", shown ? "Orbits: on" : "Orbits: off");
}

void OrbitPaths::Refresh() {
  LineBatch* batch = lines.Get();
  if (!batch) return;
  batch->loops.clear();  // keeps its room: no allocation once the largest system has been seen
  if (!shown) return;

  // Each orbit's answer serves the count and the loops.
  const auto& orbits = EllipticSpinController::All();
  satelliteOrbit.resize(orbits.size());
  if (knownForTag != satelliteTag) {
    knownItems.clear();
    knownForTag = satelliteTag;
  }
  knownItems.resize(orbits.size());
  int satellites = 0;
  for (std::size_t i = 0; i < orbits.size(); ++i) {
    const Handle handle = orbits[i]->spinningItemXform.GetRefHandle();
    KnownItem& known = knownItems[i];
    bool satellite;
    if (known.item == handle && handle != Handle{}) {
      // The handle table says whether it still lives; the object itself need not be reached.
      satellite = known.satellite && Tracked::Resolve(handle);
    } else {
      const Object* item = orbits[i]->spinningItemXform.Get();
      satellite = item && item->tag == satelliteTag;
      known = {item ? handle : Handle{}, satellite};
    }
    satelliteOrbit[i] = satellite;
    satellites += satellite;
  }
  const bool withSatellites = satellites < satellitePathLimit;
  const CelestialObject* focus = universe ? universe->GetCurrentCO() : nullptr;
  const Object* focusObject = focus ? focus->GetObject() : nullptr;

  for (std::size_t i = 0; i < orbits.size(); ++i) {
    const bool satellite = satelliteOrbit[i];
    if (satellite && !withSatellites) continue;
    EllipticSpinController* orbit = orbits[i];
    // Before its first frame the controller has not picked its item; a destroyed body leaves it none.
    Object* item = orbit->spinningItemXform.Get();
    if (!item || orbit->GetScene() != GetScene() || !orbit->IsActiveAndEnabled()) continue;
    // A body that died takes its path along at once.
    if (const auto* co = item->GetComponent<CelestialObject>(); co && co->IsDestroyed()) continue;
    LineBatch::Loop loop;
    loop.frame = item->Parent();  // the controller places the item in its parent's frame
    loop.radii = {orbit->majorRadius, orbit->minorRadius};
    loop.centerX = -orbit->focusMajorAxisOffset;
    loop.color = item == focusObject ? focusColor : (satellite ? satelliteColor : pathColor);
    batch->loops.push_back(loop);
  }
}

}  // namespace sky
