#include "followers/InstantMotion.h"

#include "platform/Object.h"
#include "platform/Time.h"

namespace sky {

void InstantMotion::Fields(FieldVisitor& v) {
  v("previousPosition", previousPosition);
  v("currentPosition", currentPosition);
  v("previousVelocity", previousVelocity);
  v("currentVelocity", currentVelocity);
  v("currentAcceleration", currentAcceleration);
}

void InstantMotion::Start() {
  if (Restoring()) return;  // the motion sensed so far is in the dump
  currentPosition = previousPosition = GetObject()->Position();
  previousVelocity = currentVelocity = currentAcceleration = Vec3(0.f);
}

void InstantMotion::LateUpdate() {
  currentPosition = GetObject()->Position();
  const float dt = Time::DeltaTime();
  if (Time::TimeScale() > 0.f && dt > 0.f) {
    currentVelocity = (currentPosition - previousPosition) / dt;
    currentAcceleration = (currentVelocity - previousVelocity) / dt;
  }
  // Sampled also while paused, so the first reading after a pause spans one frame only.
  previousPosition = currentPosition;
  previousVelocity = currentVelocity;
}

}  // namespace sky
