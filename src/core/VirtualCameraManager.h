#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/render/VirtualCamera.h"

namespace sky {

class VirtualCamera;

// Writes the camera probe's values into the follow rig: the follow offset is
// (sideway, elevation, -backup) and the lens takes the field of view.
class VirtualCameraManager : public Component {
  SKY_COMPONENT(VirtualCameraManager)
 public:
  Ref<VirtualCamera> virtualCamera;  // the rig to drive
  // The rig's follow stage, which holds the follow offset; found at the first frame, so the
  // offset setters do nothing before it.
  Ref<VirtualCamera> cntp;

  void Fields(FieldVisitor& v) override {
    v("virtualCamera", virtualCamera);
    v("cntp", cntp);
  }
  void Start() override;

  void SetBackup(float val);     // scene units behind the target
  void SetElevation(float val);  // scene units above the target
  void SetSideway(float val);    // scene units to the side of the target
  void SetFOV(float fov);        // degrees, vertical; the sign is dropped
};

}  // namespace sky
