#pragma once
#include "platform/Component.h"
#include "platform/ComponentList.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Object.h"

namespace sky {

class Camera;
class Object;

// The follow rig. Its body keeps `followOffset` (world axes) from the follow target, its aim
// looks at `lookAt` (or, when that is empty, at the follow target), and its lens gives the main
// camera a vertical field of view. The live rig (highest priority, then the latest made) places
// the main camera once a frame, after every after-every-frame step and before visibility.
class VirtualCamera : public Component {
  SKY_COMPONENT(VirtualCamera)
 public:
  Ref<Object> follow;
  Ref<Object> lookAt;
  Vec3 followOffset{0.f, 0.f, -10.f};  // scene units from the follow target
  float fieldOfView = 60.f;            // degrees, vertical
  int priority = 10;
  bool aim = true;  // false: keep the rig object's own rotation

  // Where the rig puts the camera now (its own object's placement when there is no target).
  Vec3 DesiredPosition() const;
  Quat DesiredRotation() const;
  // Moves `camera`'s object and sets its lens. Also moves the rig's own object along.
  void Apply(Camera& camera);

  // Lets the live rig of the current scene drive Camera::Main(). Called by the visibility pass.
  static void DriveMainCamera();
  static VirtualCamera* Live();

  void Fields(FieldVisitor& v) override {
    v("follow", follow);
    v("lookAt", lookAt);
    v("followOffset", followOffset);
    v("fieldOfView", fieldOfView);
    v("priority", priority);
    v("aim", aim);
  }
  void Awake() override;
  void OnDestroy() override;
  ~VirtualCamera() override;

  static const std::vector<VirtualCamera*>& All() { return ComponentList<VirtualCamera>::All(); }
  ComponentList<VirtualCamera>::Slot& SlotOf() { return slot; }

 private:
  ComponentList<VirtualCamera>::Slot slot;
  std::uint64_t order = 0;
};

}  // namespace sky
