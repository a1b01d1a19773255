#include "followers/MotionOffset.h"

#include <cmath>

#include "followers/InstantMotion.h"
#include "platform/Object.h"

namespace sky {

void MotionOffset::Fields(FieldVisitor& v) {
  v("offsetingObject", offsetingObject);
  v("positionalOffset", positionalOffset);
  v("motionOffset", motionOffset);
  v("instantMotion", instantMotion);
}

void MotionOffset::Start() { instantMotion = GetObject()->GetComponent<InstantMotion>(); }

void MotionOffset::LateUpdate() {
  InstantMotion* motion = instantMotion.Get();
  Object* target = offsetingObject.Get();
  if (!motion || !target) return;
  const Vec3 v = motion->currentVelocity;
  const float length = glm::length(v);
  // Too short to normalise: at rest, the object sits at its fixed offset.
  const Vec3 direction = length > 1e-5f && std::isfinite(length) ? v / length : Vec3(0.f);
  // The world-axes direction is applied in the object's local axes as it stands.
  target->SetLocalPosition(positionalOffset - motionOffset * direction);
}

}  // namespace sky
