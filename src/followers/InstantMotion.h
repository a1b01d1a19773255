#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace sky {

// Measures its own object's world velocity and acceleration by finite differences, once per
// frame after every frame, on game time: while the game is paused the last readings stay.
class InstantMotion : public Component {
  SKY_COMPONENT(InstantMotion)
 public:
  Vec3 previousPosition{0.f};     // world units, at the previous sample
  Vec3 currentPosition{0.f};      // world units, at the latest sample
  Vec3 previousVelocity{0.f};     // world units per game second
  Vec3 currentVelocity{0.f};      // world units per game second
  Vec3 currentAcceleration{0.f};  // world units per game second squared

  void Fields(FieldVisitor& v) override;
  // Starts from where the object stands, so its first reading is not a leap from the origin.
  void Start() override;
  void LateUpdate() override;

  Vec3 GetInstantPosition() const { return currentPosition; }
  Vec3 GetInstantVelocity() const { return currentVelocity; }
  Vec3 GetInstantAcceleration() const { return currentAcceleration; }
};

}  // namespace sky
