#pragma once
#include "platform/Component.h"
#include "platform/Hook.h"
#include "platform/InputState.h"
#include "platform/Ref.h"
#include "platform/ScreenBackend.h"

namespace sky {

// Decides after every frame whether the portrait or the landscape layout applies and announces
// each change. One manager is registered for the application's lifetime and kept across scene
// changes; one in mode Off, and any second one, removes itself.
class GameOrientationManager : public Component {
  SKY_COMPONENT(GameOrientationManager)
 public:
  enum class Mode { Off = 0, Normal = 1, AlwaysPortrait = 2, AlwaysLandscape = 3 };

  Mode operationMode = Mode::Normal;
  Hook<> OrientationChanged;  // fired after `orientation` changes
  // Portrait or landscape left once running; auto-rotation before the first frame.
  ScreenOrientation orientation = ScreenOrientation::AutoRotation;

  ~GameOrientationManager() override;
  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  ScreenOrientation GetOrientation() const { return orientation; }

  // The registered manager; empty once it is destroyed.
  static GameOrientationManager* Instance();
  // What `mode` makes of the screen's orientation setting and the device's orientation;
  // `current` where neither decides.
  static ScreenOrientation OrientationByMode(Mode mode, ScreenOrientation current, ScreenOrientation setting,
                                             DeviceOrientation device);

 private:
  void Unregister();
};

}  // namespace sky
