#include "core/UniverseManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "ads/ShowBannerAds.h"
#include "capture/CaptureScreen.h"
#include "capture/ScreenShotShare.h"
#include "common/TextFormat.h"
#include "core/GalaxyManager.h"
#include "core/VirtualCameraManager.h"
#include "damage/SelftDestructionController.h"
#include "followers/InstantMotion.h"
#include "followers/PeriodicCopyPosition.h"
#include "followers/RandomCopyPosition.h"
#include "hud/DisplayXYZ.h"
#include "hud/ScrollingMessageController.h"
#include "menus/MenuChaosParameters.h"
#include "menus/MenuGalaxySelection.h"
#include "menus/MenuGameControl.h"
#include "menus/MenuPause.h"
#include "menus/MenuSnapshot.h"
#include "orbits/CelestialObject.h"
#include "orbits/SatellitePlacer.h"
#include "orbits/StarSystemCreator.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/VirtualCamera.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ads/ShowInterstitialAds.h"
#include "platform/SceneOperations.h"

namespace sky {

SKY_OPERATIONS(UniverseManager) {
  ops.Add("Quit", &UniverseManager::Quit);
  ops.Add("ShowMenuPause", &UniverseManager::ShowMenuPause);
  ops.Add("ToggleMenuGameControl", &UniverseManager::ToggleMenuGameControl);
  ops.Add("SelfDestructChildren", &UniverseManager::SelfDestructChildren);
  ops.Add("SetCameraSideway", &UniverseManager::SetCameraSideway);
  ops.Add("SetCameraElevation", &UniverseManager::SetCameraElevation);
  ops.Add("SetCameraFOV", &UniverseManager::SetCameraFOV);
  ops.Add("SetCameraFOVIncremental", &UniverseManager::SetCameraFOVIncremental);
  ops.Add("ShareScreen", &UniverseManager::ShareScreen);
  ops.Add("SlideCameraSideway", &UniverseManager::SlideCameraSideway);
  ops.Add("SlideCameraElevation", &UniverseManager::SlideCameraElevation);
  ops.Add("ZoomCameraFOV", &UniverseManager::ZoomCameraFOV);
  ops.Add("AdvanceCurrentCO", OperationArgument::Kind::None,
          [](UniverseManager& um, const OperationArgument&) { um.AdvanceCurrentCO(); });
  ops.Add("RetreatCurrentCO", OperationArgument::Kind::None,
          [](UniverseManager& um, const OperationArgument&) { um.RetreatCurrentCO(); });
  ops.Add("FrameCurrentCO", &UniverseManager::FrameCurrentCO);
  ops.Add("ResetCameraProbe", &UniverseManager::ResetCameraProbe);
}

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
  v("startVista", startVista);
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
  v("startFOV", startFOV);
  v("frameSpan", frameSpan);
}

void UniverseManager::Start() {
  // A phone must not dim while the galaxy turns.
  if (Application::Platform() == RuntimePlatform::Android) Screen::SetSleepTimeout(Screen::NeverSleep);
  audsrc = GetObject()->GetComponent<AudioSource>();
  if (ScreenShotShare* share = screenShotShare.Get()) captureScreen = share->GetObject()->GetComponent<CaptureScreen>();
  // Read back from a dump, the session goes on: its menus, galaxy, sliders and camera as they were.
  if (Restoring()) return;
  SetStartupMenuStatus();
  SetSliderRange();
  if (Slider* fov = sldSetVCFOV.Get()) startFOV = fov->Value();
  SetCameraBackup(std::abs(probeOffset));
}

bool UniverseManager::StartVistaShown() const {
  const Object* vista = startVista.Get();
  return vista && vista->ActiveInHierarchy();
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
  StepToLivingCO(1);
  return cyclingCOIndex;
}

std::int32_t UniverseManager::RetreatCurrentCO() {
  if (CyclingCOList().empty()) return -1;
  StepToLivingCO(-1);
  return cyclingCOIndex;
}

void UniverseManager::StepToLivingCO(std::int32_t direction) {
  auto& list = CyclingCOList();
  const auto n = static_cast<std::int32_t>(list.size());
  for (std::int32_t k = 1; k <= n; ++k) {
    const std::int32_t i = cyclingCOIndex + direction * k;
    const std::int32_t wrapped = ((i % n) + n) % n;
    const CelestialObject* co = list[static_cast<std::size_t>(wrapped)].Get();
    if (co && !co->IsDestroyed()) {
      SetCurrentCO(i);
      return;
    }
  }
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

void UniverseManager::Update() {
  // The focus never stays on empty space: a body that died hands it on, as Tab would.
  if (cyclingCOIndex >= 0) {
    const CelestialObject* co = GetCurrentCO();
    if (!co || co->IsDestroyed()) AdvanceCurrentCO();
  }
  // Real time, so a pause (time scale 0) does not hold the buttons' clock.
  fire1Button.Watch();
  cancelButton.Watch();
  if (keyTimer <= 0.f) {
    PollButtons();
    keyTimer = keySeparation;
  } else {
    keyTimer -= Time::UnscaledDeltaTime();
  }
  if (!(Time::TimeScale() > 0.f)) return;

  if (txtTime) txtTime->text = TextFormat::Fixed(Time::RealtimeSinceStartup(), 1);
  InstantMotion* flying = imFlyingObject.Get();
  DisplayXYZ* meter = xyzMeter.Get();
  if (flying && meter && meter->GetObject()->ActiveSelf()) {
    const Object* self = GetObject();
    const Vec3 reading = MeterVelocity(flying->currentVelocity, self->Forward(), self->Right(), self->Up());
    meter->SetX(reading.x);
    meter->SetY(reading.y);
    meter->SetZ(reading.z);
  }
}

void UniverseManager::PollButtons() {
  // Both are read at every poll, so a Cancel tapped while Fire1 is held is dropped, not kept
  // for a later poll.
  const bool fire1 = fire1Button.Poll();
  const bool cancel = cancelButton.Poll();
  if (fire1) {
    if (Time::TimeScale() != 0.f) Fire();
  } else if (cancel) {
    cancelPending = true;
  }
}

void UniverseManager::LateUpdate() {
  if (!cancelPending) return;
  cancelPending = false;
  if (!Input::GetButton("Cancel") && Input::ButtonPressConsumed("Cancel")) return;
  if (menuGalaxySelection && menuPause && !menuGalaxySelection->IsShown() && !menuPause->IsShown())
    menuPause->ShowMenu(true);
}

Vec3 UniverseManager::MeterVelocity(Vec3 v, Vec3 f, Vec3 r, Vec3 u) {
  auto project = [](Vec3 w, Vec3 d) {
    const float dd = glm::dot(d, d);
    return dd > 0.f ? d * (glm::dot(w, d) / dd) : Vec3(0.f);
  };
  const Vec3 along = project(v, f);
  const Vec3 across = v - along;
  return {project(across, r).x, project(across, u).y, along.z};
}

float UniverseManager::OrbitEccentricity(float majorDiameter, float minorDiameter) {
  float major = std::abs(majorDiameter);
  float minor = std::abs(minorDiameter);
  if (major < minor) std::swap(major, minor);
  if (!(major > 0.f)) return 0.f;
  const float ratio = minor / major;
  return std::sqrt(std::max(0.f, 1.f - ratio * ratio));
}

void UniverseManager::Fire() {
  FireInvoked.Invoke();
  SatellitePlacer* placer = satellitePlacer.Get();
  if (!placer) return;
  CelestialObject* co = placer->Place();
  if (!co) return;
  const float e = OrbitEccentricity(co->orbitalMajorDiameter, co->orbitalMinorDiameter);
  Log("Deployed satellite on e=" + TextFormat::Fixed(e, 4) + "orbit @" + TextFormat::Fixed(co->orbitalPeriod, 1) +
      "RPM");
}

void UniverseManager::SelfDestructChildren(bool immortoalToo) {
  (void)immortoalToo;
  CelestialObject* co = GetCurrentCO();
  if (!co) return;
  // Satellites hang below the body's orbit pivots, so those of its moons are found too.
  const std::vector<SelftDestructionController*> found =
      co->GetObject()->GetComponentsInChildren<SelftDestructionController>(false);
  if (!found.empty()) {
    for (SelftDestructionController* sdc : found) sdc->SelfDestruct(true);
    Log("Retired all satellites from '" + co->GetNameID() + "'");
  }
  if (audsrc && selfDestructionAudio) {
    if (audsrc->IsPlaying()) audsrc->Stop();
    audsrc->clip = selfDestructionAudio;
    audsrc->Play();
  }
}

void UniverseManager::ShowMenuGalaxySelection(bool tgt) {
  if (menuGalaxySelection) menuGalaxySelection->ShowMenu(tgt);
}

void UniverseManager::ShowMenuGameControl(bool tgt) {
  if (menuGameControl) menuGameControl->ShowMenu(tgt);
}

void UniverseManager::ShowMenuPause(bool tgt) {
  if (menuPause) menuPause->ShowMenu(tgt);
}

void UniverseManager::ToggleMenuGameControl() {
  if (!menuGameControl) return;
  const bool wasShown = menuGameControl->IsShown();
  menuGameControl->ShowMenu(!wasShown);
  if (menuSnapshot) menuSnapshot->ShowMenu(wasShown);
  // The game-playing banner goes with the controls: down while they are hidden.
  if (bannerGamePlaying) {
    if (wasShown) {
      bannerGamePlaying->Pause();
    } else {
      bannerGamePlaying->Resume();
    }
  }
}

void UniverseManager::ShowTimedMessage(const std::string& msg) { Log(msg); }

void UniverseManager::MuteAudio(bool tgt) { Audio::SetPaused(tgt); }

void UniverseManager::ToggleAudio() { Audio::SetPaused(!Audio::Paused()); }

bool UniverseManager::IsAudioOn() const { return !Audio::Paused(); }

void UniverseManager::Quit() { Application::Quit(); }

void UniverseManager::ShareScreen() {
  CaptureScreen* capture = captureScreen.Get();
  if (!screenShotShare || !capture || isProcessingScreenShare) return;
  isProcessingScreenShare = true;
  // The listener owns the record; it removes itself once it has restored, so a later share
  // never runs this one's record again.
  struct Pending {
    ShareRecord record;
    Hook<>::Token photoToken = 0;
    Hook<>::Token failToken = 0;
    std::uint64_t capture = 0;  // the capture this share asked for; 0: whichever comes first
    bool done = false;
  };
  auto pending = std::make_shared<Pending>();
  ShareRecord& r = pending->record;
  // The scale the game goes back to: a pause menu's hold ends as the share hides it.
  r.originalTimeScale = Time::ScaleAfterHolds();
  if (MenuPause* m = menuPause.Get()) {
    r.isShowingPause = m->IsShown();
    m->ShowMenu(false);
  }
  if (MenuGameControl* m = menuGameControl.Get()) {
    r.isShowingGameControl = m->IsShown();
    m->ShowMenu(false);
  }
  if (MenuSnapshot* m = menuSnapshot.Get()) {
    r.isShowingSnapShotScreen = m->IsShown();
    m->ShowMenu(true);
  }
  if (ShowBannerAds* b = bannerGamePlaying.Get()) {
    r.isShowingBannerAd = b->IsBannerShowing();
    b->Pause();
  }
  Ref<UniverseManager> self = this;
  Ref<CaptureScreen> captureRef = capture;
  auto restore = [self, captureRef, pending] {
    if (pending->done) return;
    // An F12 picture still being written when the share began is not this share's.
    if (CaptureScreen* c = captureRef.Get(); c && pending->capture != 0 && c->AnnouncedCapture() != pending->capture)
      return;
    pending->done = true;
    if (CaptureScreen* c = captureRef.Get()) {
      c->PhotoTaken.Remove(pending->photoToken);
      c->CaptureFailed.Remove(pending->failToken);
    }
    if (UniverseManager* um = self.Get()) um->RestoreAfterShare(pending->record);
  };
  pending->photoToken = capture->PhotoTaken.Add(restore);
  // A picture that could not be written restores just the same, so the game never stays paused.
  pending->failToken = capture->CaptureFailed.Add(restore);
  Time::SetTimeScale(0.f);
  const std::uint64_t before = capture->LastCapture();
  screenShotShare->SetupAndShareScreen();
  if (capture->LastCapture() != before) pending->capture = capture->LastCapture();
}

void UniverseManager::RestoreAfterShare(const ShareRecord& record) {
  // A banner that was not up stays paused.
  if (ShowBannerAds* b = bannerGamePlaying.Get()) {
    if (record.isShowingBannerAd) {
      b->Resume();
    } else {
      b->Pause();
    }
  }
  if (MenuSnapshot* m = menuSnapshot.Get()) m->ShowMenu(record.isShowingSnapShotScreen);
  if (MenuGameControl* m = menuGameControl.Get()) m->ShowMenu(record.isShowingGameControl);
  if (MenuPause* m = menuPause.Get()) m->ShowMenu(record.isShowingPause);
  Time::SetTimeScale(record.originalTimeScale);
  isProcessingScreenShare = false;
}

void UniverseManager::SetSliderRange() {
  auto apply = [](Slider* slider, const MinMax& range) {
    if (!slider) return;
    slider->SetMaxValue(range.Max());
    slider->SetMinValue(range.Min());
  };
  apply(sldSetVCSideway.Get(), probeSdidewayRange);
  apply(sldSetVCElevation.Get(), probeElevationRange);
  apply(sldSetVCFOV.Get(), probeFOVRange);
}

void UniverseManager::SetCameraBackup(float val) {
  if (vCamManager) vCamManager->SetBackup(val);
}

void UniverseManager::SetCameraPosition(float val, CamPosType type) {
  if (type == CamPosType::Backup) SetCameraBackup(val);
}

void UniverseManager::SetCameraElevation(float val) {
  if (vCamManager) vCamManager->SetElevation(val);
}

void UniverseManager::SetCameraSideway(float val) {
  if (vCamManager) vCamManager->SetSideway(val);
}

void UniverseManager::SetCameraFOV(float fov) {
  if (fov > 0.f && vCamManager) vCamManager->SetFOV(fov);
}

// The slider clamps the value and, when it changed, notifies the camera through its binding.
void UniverseManager::SetCameraElevationIncremental(float val) {
  if (Slider* s = sldSetVCElevation.Get()) s->SetValue(s->Value() + val);
}

void UniverseManager::SetCameraSidewayIncremental(float val) {
  if (Slider* s = sldSetVCSideway.Get()) s->SetValue(s->Value() + val);
}

void UniverseManager::SetCameraFOVIncremental(float fov) {
  if (Slider* s = sldSetVCFOV.Get()) s->SetValue(s->Value() + fov);
}

float UniverseManager::FieldOfViewSpanning(float diameter, float distance, float fraction) {
  if (!(distance > 0.f) || !(fraction > 0.f)) return 180.f;
  // The disc's half-height over the view's half-height is tan(half the disc) / tan(half the view).
  const float halfDisc = std::atan(std::abs(diameter) * 0.5f / distance);
  return 2.f * std::atan(std::tan(halfDisc) / fraction) * Rad2Deg;
}

void UniverseManager::FrameCurrentCO() {
  Slider* fov = sldSetVCFOV.Get();
  const CelestialObject* co = GetCurrentCO();
  const VirtualCameraManager* vcam = vCamManager.Get();
  const VirtualCamera* rig = vcam ? (vcam->cntp ? vcam->cntp.Get() : vcam->virtualCamera.Get()) : nullptr;
  if (!fov || !co || !rig) return;
  // The rig keeps its offset from a follower on the body, so the offset is the distance.
  const float distance = glm::length(rig->followOffset);
  fov->SetValue(FieldOfViewSpanning(co->GetDiameter(), distance, std::clamp(frameSpan, 0.01f, 1.f)));
}

void UniverseManager::ResetCameraProbe() {
  if (Slider* s = sldSetVCSideway.Get()) s->SetValue(0.f);
  if (Slider* s = sldSetVCElevation.Get()) s->SetValue(0.f);
  if (Slider* s = sldSetVCFOV.Get(); s && startFOV > 0.f) s->SetValue(startFOV);
}

void UniverseManager::Log(const std::string& message) {
  if (ScrollingMessageController* log = smcMessage.Get()) log->AddMessage(message, false);
}

}  // namespace sky
