#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/MinMax.h"
#include "platform/Component.h"
#include "platform/Hook.h"
#include "platform/Math.h"
#include "platform/PolledButton.h"
#include "platform/Ref.h"
#include "platform/audio/AudioClip.h"

namespace sky {

class AudioSource;
class CelestialObject;
class GalaxyManager;
class MenuChaosParameters;
class MenuGalaxySelection;
class MenuGameControl;
class MenuPause;
class MenuSnapshot;
class Object;
class PeriodicCopyPosition;
class RandomCopyPosition;
class ScrollingMessageController;
class Slider;
class Text;
// Collaborators wired in by their own components; every reference may stay empty.
class CaptureScreen;
class DisplayXYZ;
class InstantMotion;
class SatellitePlacer;
class ScreenShotShare;
class ShowBannerAds;
class ShowInterstitialAds;
class StarSystemCreator;
class VirtualCameraManager;

// The one central controller: forms, replaces and clears the current galaxy (one at a time in
// the scene) and keeps a body of it in focus, at which the galaxy light, the copy-position
// followers and the body-name text are aimed. Every scene reference may be empty; the step that
// needs it is then skipped.
class UniverseManager : public Component {
  SKY_COMPONENT(UniverseManager)
 public:
  enum class CamPosType : std::int32_t { Backup = 0, Elevation = 1, Sideway = 2 };
  static constexpr float keySeparation = 0.05f;  // real seconds between polls of the buttons

  Ref<MenuGalaxySelection> menuGalaxySelection;  // shown at start-up
  Ref<MenuGameControl> menuGameControl;
  Ref<MenuPause> menuPause;
  Ref<MenuSnapshot> menuSnapshot;
  Ref<MenuChaosParameters> menuChaosParameters;  // limits for random star systems
  Ref<Object> galaxyManagerAnchor;               // parent of the current galaxy
  Ref<SatellitePlacer> satellitePlacer;
  Ref<StarSystemCreator> starSystemCreator;
  std::int32_t planetCountLimit = 8;
  std::int32_t moonPerPlanetLimit = 2;
  float energyLimit = 600.f;
  Ref<AudioClip> selfDestructionAudio;  // played when satellites are retired
  Ref<ScreenShotShare> screenShotShare;
  Ref<VirtualCameraManager> vCamManager;
  // While it shows, drags, pinches and the wheel belong to its own orbit camera, not the probe.
  Ref<Object> startVista;
  float probeOffset = 6000.f;  // camera backup distance at the first frame, scene units (absolute value)
  MinMax probeSdidewayRange{-3000.f, 3000.f};             // scene units
  MinMax probeElevationRange{-3000.f, 3000.f};            // scene units
  MinMax probeFOVRange{2.f, 80.f};                        // degrees
  std::vector<Ref<RandomCopyPosition>> rcpGOToStopList;   // paused whenever the focus changes
  std::vector<Ref<PeriodicCopyPosition>> pcpGOToSetList;  // re-targeted at the focus and resumed
  Ref<Text> txtGalaxy;                                    // the galaxy's IDName
  Ref<Text> txtCelestialObject;                           // the focused body's name
  Ref<Text> txtTime;
  Ref<DisplayXYZ> xyzMeter;
  Ref<InstantMotion> imFlyingObject;
  Ref<ScrollingMessageController> smcMessage;  // the message log
  Ref<Slider> sldSetVCSideway;
  Ref<Slider> sldSetVCElevation;
  Ref<Slider> sldSetVCFOV;
  Ref<ShowBannerAds> bannerGamePlaying;
  std::vector<Ref<ShowInterstitialAds>> interstitialsList;  // kept for the scene; nothing reads it
  Hook<> FireInvoked;
  Hook<> CyclingCOIndexChanged;  // after every change of the focus index
  Ref<CaptureScreen> captureScreen;
  Ref<AudioSource> audsrc;  // own audio source, found at the first frame
  Ref<GalaxyManager> currentGalaxyManager;
  std::int32_t cyclingCOIndex = -1;  // position of the focus in the focus list; -1: none
  float keyTimer = 0.f;              // real seconds to the next button poll
  bool isProcessingScreenShare = false;
  float startFOV = -1.f;  // the field-of-view slider's value at the first frame; -1: none
  // Share of the view's height a framed body spans: a third, or less where the panels leave
  // less room (the scene sets it).
  float frameSpan = 1.f / 3.f;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  // Polls "Fire1" and "Cancel" every keySeparation of real time; while the game runs, also
  // the clock and the velocity meter. A body in focus that has died hands the focus on.
  void Update() override;
  // "Cancel" opens the pause menu here, once every widget has had the frame's keys: an Escape
  // that closed a dialog was that dialog's.
  void LateUpdate() override;

  void SetStartupMenuStatus();
  void ApplyGalaxyManager(GalaxyManager* gmTemplate);
  void RandomizeGalaxyManager(GalaxyManager* gmTemplate);
  GalaxyManager* GetCurrentGalaxyManager() const { return currentGalaxyManager.Get(); }
  // Focuses body val of the focus list, counted round the list (a negative val from the end).
  void SetCurrentCO(std::int32_t val);
  CelestialObject* GetCurrentCO();
  std::int32_t GetCurrentCOIndex() const { return cyclingCOIndex; }
  // Steps the focus to the next (or the previous) body that has not died, round the list.
  std::int32_t AdvanceCurrentCO();
  std::int32_t RetreatCurrentCO();
  void CycleCO();

  // The bodies that can take the focus: after a galaxy set-up this is that galaxy's own list
  // (the same list, not a copy), before it and once that galaxy is gone a list of our own.
  std::vector<Ref<CelestialObject>>& CyclingCOList();

  void ClearGalaxyManager();
  void SetUpNewGalaxyManager();
  void UpdateTarget();

  // Player commands, bound to buttons in the scene.
  // Deploys a satellite round the body in focus and logs its orbit.
  void Fire();
  // Retires every satellite below the body in focus, immortal ones too (the argument is kept
  // for the scene's bindings; retiring is always forced).
  void SelfDestructChildren(bool immortoalToo);
  void ShowMenuGalaxySelection(bool tgt);
  void ShowMenuGameControl(bool tgt);
  void ShowMenuPause(bool tgt);
  // The snapshot overlay shows exactly while the control menu is hidden.
  void ToggleMenuGameControl();
  // Posts to the message log.
  void ShowTimedMessage(const std::string& msg);
  // None switches the meter feed off.
  void SetXYZMeter(Ref<DisplayXYZ> meter) { xyzMeter = meter; }
  // The platform's global audio pause; not stored between runs.
  void MuteAudio(bool tgt);
  void ToggleAudio();
  bool IsAudioOn() const;
  void Quit();

  // The share button: hides the menus, shows the snapshot overlay and holds game time while
  // the picture is taken, then puts everything back as it was. Presses while one share is
  // under way are ignored.
  void ShareScreen();

  // Camera probe. The scene binds the sliders' notifications to SetCameraSideway,
  // SetCameraElevation and SetCameraFOV; the incremental forms move a slider and reach the
  // camera only through that binding.
  void SetCameraBackup(float val);                     // scene units behind the target
  void SetCameraPosition(float val, CamPosType type);  // acts for Backup only
  void SetCameraElevation(float val);                  // scene units
  void SetCameraElevationIncremental(float val);
  void SetCameraSideway(float val);  // scene units
  void SetCameraSidewayIncremental(float val);
  void SetCameraFOV(float fov);  // degrees; 0 and below are ignored
  void SetCameraFOVIncremental(float fov);
  // The gestures' steps of the same, taken only in play.
  void SlideCameraSideway(float val) {
    if (!StartVistaShown()) SetCameraSidewayIncremental(val);
  }
  void SlideCameraElevation(float val) {
    if (!StartVistaShown()) SetCameraElevationIncremental(val);
  }
  void ZoomCameraFOV(float fov) {
    if (!StartVistaShown()) SetCameraFOVIncremental(fov);
  }
  bool StartVistaShown() const;
  // Through the sliders, as the player's own moves: the field of view that makes the body in
  // focus span about a third of the view's height (within the slider's range); sideway and
  // elevation back to 0 and the field of view to its value at the first frame.
  void FrameCurrentCO();
  void ResetCameraProbe();
  // Vertical field of view, degrees, in which a disc of `diameter` at `distance` spans
  // `fraction` of the view's height.
  static float FieldOfViewSpanning(float diameter, float distance, float fraction);

  // The meter's three readings for velocity v on the axes f, r, u (forward, right, up): the
  // world x of v's part across f projected on r, the world y of that part projected on u, and
  // the world z of v projected on f.
  static Vec3 MeterVelocity(Vec3 v, Vec3 f, Vec3 r, Vec3 u);
  // sqrt(1 - (minor / major)^2) of the orbit as the orbit controller normalises it, so a
  // degenerate orbit reads 0 rather than NaN.
  static float OrbitEccentricity(float majorDiameter, float minorDiameter);

 private:
  void Log(const std::string& message);
  void PollButtons();
  // Focuses the first living body `direction` steps at a time from the focus; none: unchanged.
  void StepToLivingCO(std::int32_t direction);
  void SetSliderRange();
  // Copies the template into the scene at the origin and makes the copy the current galaxy.
  GalaxyManager* CopyIntoScene(GalaxyManager& gmTemplate);

  // What one share changed, kept until its restore step has run.
  struct ShareRecord {
    bool isShowingBannerAd = false;
    bool isShowingSnapShotScreen = false;
    bool isShowingGameControl = false;
    bool isShowingPause = false;
    float originalTimeScale = 0.f;
  };
  void RestoreAfterShare(const ShareRecord& record);

  // Whether UpdateTarget listens to CyclingCOIndexChanged; a copy starts without listeners.
  struct ListenerFlag {
    bool on = false;
    ListenerFlag() = default;
    ListenerFlag(const ListenerFlag&) {}
    ListenerFlag& operator=(const ListenerFlag&) { return *this; }
  };

  // Polled every keySeparation; a tap between two polls counts at the next one.
  PolledButton fire1Button{"Fire1"};
  PolledButton cancelButton{"Cancel"};
  bool cancelPending = false;  // polled this frame; acted on after the frame's widgets
  std::vector<Ref<CelestialObject>> ownCOList;
  Ref<GalaxyManager> coListGalaxy;  // whose list CyclingCOList() is; empty: ownCOList
  ListenerFlag updateTargetListening;
};

}  // namespace sky
