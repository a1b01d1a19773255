#include "scene/CameraGesturesBuilder.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "followers/PeriodicCopyPosition.h"
#include "followers/PivotedPosition.h"
#include "gestures/MouseWheelZoomControl.h"
#include "gestures/OrthogonalSwipeTouchControl.h"
#include "gestures/PinchZoomTouchControl.h"
#include "gestures/SwipeTouchControl.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/render/VirtualCamera.h"
#include "scene/UiBuilder.h"

namespace sky {

namespace {

using UI = UiBuilder;

// The orbit camera starts where the follow rig looks from, 6000 units behind the anchor.
constexpr float kVistaRange = 6000.f;
// A full-width drag turns the orbit by 180 degrees: 900 units of 0.2 degrees.
constexpr float kVistaSwipeScale = 900.f;
// Range units per pixel a pinch spreads, and per wheel notch; both bring the camera nearer.
constexpr float kVistaPinchUnitsPerPixel = 10.f;
constexpr float kVistaWheelUnitsPerNotch = 500.f;

// In play: the camera probe's sliders, which move the camera through their notifications.
void BuildPlayGestures(Scene& scene, UniverseManager* um, Object* vista) {
  Object* gestures = scene.CreateObject("Camera Gestures");
  // The start screen's gestures belong to the vista's orbit; the probe keeps its place for play.
  Ref<Object> vistaRef = vista;
  auto inPlay = [vistaRef] { return !vistaRef || !vistaRef->ActiveInHierarchy(); };

  auto* swipe = gestures->AddComponent<OrthogonalSwipeTouchControl>();
  swipe->SetXScale(CameraGesturesBuilder::kSlideUnitsPerScreen);
  swipe->SetYScale(CameraGesturesBuilder::kSlideUnitsPerScreen);
  auto sideway = [um, inPlay](float v) {
    if (inPlay()) um->SetCameraSidewayIncremental(v);
  };
  auto elevation = [um, inPlay](float v) {
    if (inPlay()) um->SetCameraElevationIncremental(v);
  };
  swipe->PositiveXSwipen.Add(sideway);
  swipe->NegativeXSwipen.Add(sideway);
  swipe->PositiveYSwipen.Add(elevation);
  swipe->NegativeYSwipen.Add(elevation);

  auto fov = [um, inPlay](float v) {
    if (inPlay()) um->SetCameraFOVIncremental(v);
  };
  // (previous - current) distance times a positive scale: spreading gives a negative change.
  gestures->AddComponent<PinchZoomTouchControl>()->scalePinch = CameraGesturesBuilder::kPinchDegreesPerPixel;
  gestures->GetComponent<PinchZoomTouchControl>()->DiagonalLengthChanged.Add(fov);
  auto* wheel = gestures->AddComponent<MouseWheelZoomControl>();
  wheel->stepPerNotch = -CameraGesturesBuilder::kWheelDegreesPerNotch;
  wheel->WheelZoomed.Add(fov);
}

// What the orbit read-out shows, kept between its hooks.
struct OrbitReadout {
  Ref<Text> text;
  float yaw = 0.f, pitch = 0.f, range = kVistaRange;
  // Told every frame of a drag: written into the text's own storage, which soon stops growing.
  void Show() const {
    Text* t = text.Get();
    if (!t) return;
    char line[128];
    std::snprintf(line, sizeof line, "Orbit  yaw %ld\u00b0  pitch %ld\u00b0  range %ld   (drag, pinch or wheel)",
                  std::lround(yaw), std::lround(pitch), std::lround(range));
    t->text.assign(line);
  }
};

// On the start screen: an orbit camera about a point that tracks the roaming anchor. All of it
// lives under the vista, so it is live exactly while the vista is shown.
void BuildVistaOrbit(Scene& scene, Object* vista, Object* anchor, Object* startScreen) {
  Object* point = scene.CreateObject("Vista Orbit Point", vista);
  auto* follow = point->AddComponent<PeriodicCopyPosition>();
  follow->targetPosition = anchor;
  follow->offset = Vec3(0.f);
  follow->updatePeriod = 0.f;
  follow->forcedIniialUpdate = true;

  Object* cameraObject = scene.CreateObject("Vista Orbit Camera", vista);
  auto* rig = cameraObject->AddComponent<VirtualCamera>();
  rig->lookAt = point;
  rig->fieldOfView = 40.f;
  rig->priority = 20;  // above the follow rig while the start screen shows

  Object* orbitObject = scene.CreateObject("Vista Orbit", vista);
  auto* orbit = orbitObject->AddComponent<PivotedPosition>();
  orbit->controlledObject = cameraObject;
  orbit->pivotingPoint = point;
  orbit->positionalOffset = {0.f, 0.f, -kVistaRange};
  orbit->minXPos = orbit->maxXPos = 0.f;
  orbit->minYPos = orbit->maxYPos = 0.f;
  orbit->minZPos = -12000.f;
  orbit->maxZPos = -2500.f;
  orbit->minXAng = -80.f;
  orbit->maxXAng = 80.f;
  // As in play, the camera goes the way the finger does: right turns it to the right of the
  // view (yaw down), up tilts it above (pitch up).
  orbit->yAngFactor = -0.2f;
  orbit->xAngFactor = 0.2f;

  auto* swipe = orbitObject->AddComponent<SwipeTouchControl>();
  swipe->SetSwipeMotionVectorScale(kVistaSwipeScale);
  swipe->Swipen.Add([orbit](Vec2 v) {
    orbit->AngularYOffsetIncrementalScaled(v.x);
    orbit->AngularXOffsetIncrementalScaled(v.y);
  });
  auto nearer = [orbit](float units) { orbit->PositionalZOffsetIncremental(units); };
  auto* pinch = orbitObject->AddComponent<PinchZoomTouchControl>();
  pinch->scalePinch = -kVistaPinchUnitsPerPixel;  // spreading: a positive change, nearer
  pinch->DiagonalLengthChanged.Add(nearer);
  auto* wheel = orbitObject->AddComponent<MouseWheelZoomControl>();
  wheel->stepPerNotch = kVistaWheelUnitsPerNotch;
  wheel->WheelZoomed.Add(nearer);

  Text* text = UI::CreateText(scene, "Vista Orbit Text", startScreen, UI::At({0.f, 0.f}, {24.f, 20.f}, {1100.f, 40.f}),
                              "", 24, TextAnchor::LowerLeft);
  auto readout = std::make_shared<OrbitReadout>();
  readout->text = text;
  readout->Show();
  orbit->YAngularOffsetChanged.Add([readout](float v) {
    readout->yaw = v;
    readout->Show();
  });
  orbit->XAngularOffsetChanged.Add([readout](float v) {
    readout->pitch = v;
    readout->Show();
  });
  orbit->ZPositionalOffsetChanged.Add([readout](float v) {
    readout->range = -v;
    readout->Show();
  });
}

}  // namespace

void CameraGesturesBuilder::Build(Scene& scene, UniverseManager* um, Object* vista, Object* anchor,
                                  Object* startScreen) {
  if (!um || !vista || !anchor || !startScreen) return;
  BuildPlayGestures(scene, um, vista);
  BuildVistaOrbit(scene, vista, anchor, startScreen);
}

}  // namespace sky
