#include "core/UniverseManager.h"

#include "common/TextFormat.h"
#include "core/GalaxyManager.h"
#include "followers/PeriodicCopyPosition.h"
#include "followers/RandomCopyPosition.h"
#include "hud/ScrollingMessageController.h"
#include "menus/MenuChaosParameters.h"
#include "menus/MenuGalaxySelection.h"
#include "menus/MenuGameControl.h"
#include "menus/MenuPause.h"
#include "menus/MenuSnapshot.h"
#include "orbits/CelestialObject.h"
#include "orbits/StarSystemCreator.h"
#include "platform/Application.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace sky {

void UniverseManager::Fields(FieldVisitor& v) {
  v("menuGalaxySelection", menuGalaxySelection);
  v("menuGameControl", menuGameControl);
  v("menuPause", menuPause);
  v("menuSnapshot", menuSnapshot);
  v("menuChaosParameters", menuChaosParameters);
  v("galaxyManagerAnchor", galaxyManagerAnchor);
  v("satellitePlacer", satellitePlacer);
  v("starSystemCreator", starSystemCreator);
  v("planetCountLimit", planetCountLimit);
  v("moonPerPlanetLimit", moonPerPlanetLimit);
  v("energyLimit", energyLimit);
  v("selfDestructionAudio", selfDestructionAudio);
  v("screenShotShare", screenShotShare);
  v("vCamManager", vCamManager);
  v("probeOffset", probeOffset);
  v("probeSdidewayRange", probeSdidewayRange);
  v("probeElevationRange", probeElevationRange);
  v("probeFOVRange", probeFOVRange);
  v("rcpGOToStopList", rcpGOToStopList);
  v("pcpGOToSetList", pcpGOToSetList);
  v("txtGalaxy", txtGalaxy);
  v("txtCelestialObject", txtCelestialObject);
  v("txtTime", txtTime);
  v("xyzMeter", xyzMeter);
  v("imFlyingObject", imFlyingObject);
  v("smcMessage", smcMessage);
  v("sldSetVCSideway", sldSetVCSideway);
  v("sldSetVCElevation", sldSetVCElevation);
  v("sldSetVCFOV", sldSetVCFOV);
  v("bannerGamePlaying", bannerGamePlaying);
  v("interstitialsList", interstitialsList);
  v("captureScreen", captureScreen);
  v("audsrc", audsrc);
  v("currentGalaxyManager", currentGalaxyManager);
  v("cyclingCOList", CyclingCOList());
  v("cyclingCOIndex", cyclingCOIndex);
  v("keyTimer", keyTimer);
  v("isProcessingScreenShare", isProcessingScreenShare);
}

void UniverseManager::Start() {
  // A phone must not dim while the galaxy turns.
  if (Application::Platform() == RuntimePlatform::Android) Screen::SetSleepTimeout(Screen::NeverSleep);
  SetStartupMenuStatus();
  audsrc = GetObject()->GetComponent<AudioSource>();
  // Slots: the camera probe's slider ranges and backup distance (|probeOffset|), and the capture
  // component on the share object's scene object, are set up here by their own components.
}

void UniverseManager::SetStartupMenuStatus() {
  if (menuGalaxySelection) menuGalaxySelection->ShowMenu(true);
  if (menuGameControl) menuGameControl->ShowMenu(false);
  if (menuPause) menuPause->ShowMenu(false);
  if (menuSnapshot) menuSnapshot->ShowMenu(false);
  if (menuChaosParameters) menuChaosParameters->ShowMenu(false);
  ClearGalaxyManager();
  if (smcMessage) smcMessage->ClearAllMessages();
}

void UniverseManager::ClearGalaxyManager() {
  if (GalaxyManager* gm = currentGalaxyManager.Get()) {
    // Takes every body, orbit pivot and satellite below it along; the memory goes at the
    // frame's next flush point, so there is nothing more to reclaim.
    Scene::Destroy(gm->GetObject());
    currentGalaxyManager.Reset();
  }
  auto& list = CyclingCOList();
  if (!list.empty()) list.clear();
  cyclingCOIndex = -1;
}

GalaxyManager* UniverseManager::CopyIntoScene(GalaxyManager& gmTemplate) {
  // One galaxy at a time: one still in the scene would be left behind with nothing to clear it.
  if (currentGalaxyManager) ClearGalaxyManager();
  Object* copy = GetObject()->GetScene()->Instantiate(*gmTemplate.GetObject(), Vec3(0.f), QuatIdentity());
  currentGalaxyManager = copy ? copy->GetComponent<GalaxyManager>() : nullptr;
  return currentGalaxyManager.Get();
}

void UniverseManager::ApplyGalaxyManager(GalaxyManager* gmTemplate) {
  if (gmTemplate) CopyIntoScene(*gmTemplate);
  SetUpNewGalaxyManager();
}

void UniverseManager::RandomizeGalaxyManager(GalaxyManager* gmTemplate) {
  if (!gmTemplate) return;
  GalaxyManager* gm = CopyIntoScene(*gmTemplate);
  if (!gm) return;
  if (StarSystemCreator* creator = starSystemCreator.Get()) {
    // The menu's limits replace ours and stay.
    if (MenuChaosParameters* chaos = menuChaosParameters.Get()) {
      planetCountLimit = chaos->GetPlanetMax();
      moonPerPlanetLimit = chaos->GetMoonPerPlanetMax();
      energyLimit = chaos->GetEnergyMax();
    }
    const std::int32_t planets = creator->RandomCreator(gm, planetCountLimit, moonPerPlanetLimit, energyLimit);
    if (CelestialObject* first = gm->GetObject()->GetComponentInChildren<CelestialObject>(false))
      Log(first->GetNameID() + " formed with " + TextFormat::D(planets) + " planets");
  }
  gm->ClearCOList();
  gm->SearchCOInChildren();
  SetUpNewGalaxyManager();
}

void UniverseManager::SetUpNewGalaxyManager() {
  GalaxyManager* gm = currentGalaxyManager.Get();
  if (!gm) return;
  Object* galaxy = gm->GetObject();
  if (Object* anchor = galaxyManagerAnchor.Get()) {
    galaxy->SetParent(anchor, true);
    galaxy->SetLocalPosition(Vec3(0.f));
  }
  galaxy->SetActive(true);
  if (txtGalaxy) txtGalaxy->text = gm->IDName;
  Log("Travelled to " + gm->IDName);

  // Setting up the galaxy whose list is already the focus list must not empty that list.
  if (coListGalaxy.Get() != gm) CyclingCOList().clear();
  coListGalaxy = gm;
  if (CyclingCOList().empty()) return;

  // One listener does it: UpdateTarget only sets state, so running it once per change is
  // the same as running it once per set-up.
  if (!updateTargetListening.on) {
    CyclingCOIndexChanged.Add([this] { UpdateTarget(); });
    updateTargetListening.on = true;
  }
  SetCurrentCO(0);
}

std::vector<Ref<CelestialObject>>& UniverseManager::CyclingCOList() {
  if (GalaxyManager* gm = coListGalaxy.Get()) return gm->celestialObjectList;
  return ownCOList;
}

void UniverseManager::SetCurrentCO(std::int32_t val) {
  auto& list = CyclingCOList();
  if (list.empty()) return;
  const auto n = static_cast<std::int32_t>(list.size());
  std::int32_t i = val % n;
  if (i < 0) i += n;  // counted from the end
  if (i == cyclingCOIndex) return;
  cyclingCOIndex = i;
  if (GalaxyManager* gm = currentGalaxyManager.Get()) {
    if (CelestialObject* co = list[static_cast<std::size_t>(i)].Get()) gm->SetLightTarget(co->GetObject());
  }
  CyclingCOIndexChanged.Invoke();
}

CelestialObject* UniverseManager::GetCurrentCO() {
  auto& list = CyclingCOList();
  if (cyclingCOIndex < 0 || cyclingCOIndex >= static_cast<std::int32_t>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(cyclingCOIndex)].Get();
}

std::int32_t UniverseManager::AdvanceCurrentCO() {
  if (CyclingCOList().empty()) return -1;
  SetCurrentCO(cyclingCOIndex + 1);
  return cyclingCOIndex;
}

void UniverseManager::CycleCO() {
  if (!rcpGOToStopList.empty()) AdvanceCurrentCO();
}

void UniverseManager::UpdateTarget() {
  for (const auto& rcp : rcpGOToStopList)
    if (rcp) rcp->Pause();
  CelestialObject* co = GetCurrentCO();
  if (!co) return;  // the body in focus was destroyed
  Object* body = co->GetObject();
  for (const auto& pcp : pcpGOToSetList) {
    if (!pcp) continue;
    pcp->targetPosition = body;
    pcp->Resume();
  }
  if (txtCelestialObject) txtCelestialObject->text = body->name;
  Log("Zooming to " + body->name);
}

void UniverseManager::Log(const std::string& message) {
  if (ScrollingMessageController* log = smcMessage.Get()) log->AddMessage(message, false);
}

}  // namespace sky
