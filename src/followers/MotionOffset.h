#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sky {

class InstantMotion;
class Object;

// Trails another object behind its own object's motion: after every frame that object's local
// position is the fixed offset less `motionOffset` along the direction of motion.
class MotionOffset : public Component {
  SKY_COMPONENT(MotionOffset)
 public:
  Ref<Object> offsetingObject;       // the object shifted
  Vec3 positionalOffset{0.f};        // its local position at rest, scene units
  float motionOffset = 0.f;          // scene units of the shift against the motion
  Ref<InstantMotion> instantMotion;  // on the own object, found at the first frame

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void LateUpdate() override;
};

}  // namespace sky
