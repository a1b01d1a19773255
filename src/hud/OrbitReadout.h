#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

namespace sky {

class Text;

// The start screen's line about its orbit camera: yaw, pitch and range as the orbit reports them.
class OrbitReadout : public Component {
  SKY_COMPONENT(OrbitReadout)
 public:
  Ref<Text> text;
  float yaw = 0.f, pitch = 0.f, range = 6000.f;

  void Fields(FieldVisitor& v) override;
  void Awake() override { Show(); }
  void SetYaw(float degrees);
  void SetPitch(float degrees);
  // The orbit reports its offset along the view, which points away from the camera.
  void SetOffset(float units);
  // Told every frame of a drag: written into the text's own storage, which soon stops growing.
  void Show();
};

}  // namespace sky
