/*
 * Reduces the screen setting and the device's position to one layout orientation and announces its
 * changes. Awake registers the first manager whose mode is not Off and keeps its object across
 * scene loads; others destroy their own object. LateUpdate asks OrientationByMode for the next
 * value each frame and invokes OrientationChanged only when it differs. Instance returns the
 * registered manager, or null when there is none.
 */
#include "menus/GameOrientationManager.h"

#include "platform/DevLog.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Screen.h"

namespace sky {

namespace {
Ref<GameOrientationManager>& Registered() {
  static Ref<GameOrientationManager> instance;
  return instance;
}
bool IsPortrait(ScreenOrientation o) {
  return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
}
bool IsLandscape(ScreenOrientation o) {
  return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}
}  // namespace

GameOrientationManager::~GameOrientationManager() { Unregister(); }

void GameOrientationManager::Fields(FieldVisitor& v) {
  v("operationMode", operationMode);
  v("orientation", orientation);
}

GameOrientationManager* GameOrientationManager::Instance() { return Registered().Get(); }

void GameOrientationManager::Unregister() {
  // Reactions and later managers must never reach a manager that is gone.
  if (Registered().Get() == this) Registered() = Ref<GameOrientationManager>();
}

void GameOrientationManager::Awake() {
  Object* object = GetObject();
  if (operationMode != Mode::Off && !Instance()) {
    Registered() = this;
    if (Scene* scene = GetScene()) scene->DontDestroyOnLoad(object);
  } else if (Instance() != this) {
    // Reached when the mode is Off or another manager holds the registration. One that is already
    // registered and wakes again is left alone.
    Scene::Destroy(object);
  }
}

void GameOrientationManager::Start() {
  // Set without an announcement: if the layout should be portrait, the next LateUpdate sees the
  // difference and tells the listeners.
  if (!Restoring()) orientation = ScreenOrientation::LandscapeLeft;
}

void GameOrientationManager::LateUpdate() {
  ScreenOrientation next = OrientationByMode(operationMode, orientation, Screen::Orientation(),
                                             Input::DeviceOrientation());
  if (next == orientation) return;
  // Stored before the hook runs, because the hook passes no value and AutoRotateAction reads
  // GetOrientation instead.
  orientation = next;
  DevLog::Write(orientation == ScreenOrientation::Portrait ? "Layout: portrait" : "Layout: landscape");
  OrientationChanged.Invoke();
}

void GameOrientationManager::OnDestroy() { Unregister(); }

ScreenOrientation GameOrientationManager::OrientationByMode(Mode mode, ScreenOrientation current,
                                                            ScreenOrientation setting, DeviceOrientation device) {
  switch (mode) {
    case Mode::AlwaysPortrait: return ScreenOrientation::Portrait;
    case Mode::AlwaysLandscape: return ScreenOrientation::LandscapeLeft;
    case Mode::Off: return current;
    case Mode::Normal: break;
  }
  const bool autoRotation = setting == ScreenOrientation::AutoRotation;
  const bool devicePortrait = device == DeviceOrientation::Portrait || device == DeviceOrientation::PortraitUpsideDown;
  const bool deviceLandscape = device == DeviceOrientation::LandscapeLeft ||
                               device == DeviceOrientation::LandscapeRight;
  // The device counts only under auto-rotation: a Portrait setting stays portrait with the device
  // held sideways. Both portrait values become Portrait and both landscape values LandscapeLeft,
  // the two cases AutoRotateAction reacts to.
  if (autoRotation && devicePortrait) return ScreenOrientation::Portrait;
  if (IsPortrait(setting)) return ScreenOrientation::Portrait;
  if (autoRotation && deviceLandscape) return ScreenOrientation::LandscapeLeft;
  if (IsLandscape(setting)) return ScreenOrientation::LandscapeLeft;
  return current;  // face up or down, not determined
}

}  // namespace sky
