#include "followers/PeriodicCopyPosition.h"

#include "platform/Object.h"
#include "platform/Time.h"

namespace sky {

void PeriodicCopyPosition::Fields(FieldVisitor& v) {
  v("targetPosition", targetPosition);
  v("offset", offset);
  v("updatePeriod", updatePeriod);
  v("forcedIniialUpdate", forcedIniialUpdate);
  v("paused", paused);
  v("timer", timer);
}

// Read back from a dump, the object stands where it was copied to and its timer runs on.
void PeriodicCopyPosition::Awake() {
  if (forcedIniialUpdate && !Restoring()) CopyPosition(targetPosition.Get());
}

void PeriodicCopyPosition::Start() {
  if (!Restoring()) timer = 0.f;
}

void PeriodicCopyPosition::Update() {
  if (paused) return;
  if (updatePeriod > 0.f) {
    if (timer > 0.f) {
      timer -= Time::UnscaledDeltaTime();
      return;
    }
    timer = updatePeriod;
  }
  CopyPosition(targetPosition.Get());
}

void PeriodicCopyPosition::CopyPosition(Object* go) {
  // A destroyed or missing target leaves the follower where it is.
  if (!go) return;
  GetObject()->SetPosition(go->Position() + offset);
}

}  // namespace sky
