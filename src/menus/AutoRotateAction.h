#pragma once
#include "platform/Component.h"
#include "platform/Hook.h"
#include "platform/Ref.h"

namespace sky {

class GameOrientationManager;

// Base of the components that switch something between its portrait and landscape layout when
// the registered GameOrientationManager announces a change.
class AutoRotateAction : public Component {
  SKY_COMPONENT(AutoRotateAction)
 public:
  AutoRotateAction() = default;
  AutoRotateAction(const AutoRotateAction& other) : Component(other) {}  // a copy subscribes on its own
  ~AutoRotateAction() override;

  // Subscribes to the registered manager (if any), then applies its current orientation.
  void Start() override;
  void OnDestroy() override;

  // The listener added to OrientationChanged: the registered manager's orientation picks the
  // reaction; before it has one (auto-rotation) nothing happens.
  void Action();
  virtual void LandscapeAction() {}
  virtual void PortraitAction() {}

 protected:
  // Looks up the widget the reaction drives, before the first Action.
  virtual void FindTarget() {}

 private:
  void Unsubscribe();
  Ref<GameOrientationManager> subscribedTo;  // only the manager it was added to is asked to forget it
  Hook<>::Token token = 0;
};

}  // namespace sky
