#pragma once
#include "followers/InstantMotion.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "support/SceneFixture.h"

namespace sky::test {

// Moves its object by a fixed step every frame, whatever the time scale.
class Stepper : public Component {
  SKY_COMPONENT(Stepper)
 public:
  Vec3 step{0.f};
  void Update() override { GetObject()->SetPosition(GetObject()->Position() + step); }
};

// A scene with a flyer that steps every frame and carries a motion sensor.
class MotionSensorFixture : public SceneFixture {
 protected:
  InstantMotion* Sensor(Vec3 start, Vec3 step) {
    Object* o = scene->CreateObject("Flyer");
    o->SetPosition(start);
    o->AddComponent<Stepper>()->step = step;
    return o->AddComponent<InstantMotion>();
  }
};

}  // namespace sky::test
