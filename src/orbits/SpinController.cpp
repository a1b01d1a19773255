#include "orbits/SpinController.h"

#include "platform/Object.h"
#include "platform/Time.h"

namespace sky {

void SpinController::Fields(FieldVisitor& v) {
  v("spinningItemPath", spinningItemPath);
  v("spinningItemObject", spinningItemObject);
  v("rpm", rpm);
  v("axis", axis);
  v("relativeToLocalSpace", relativeToLocalSpace);
  v("spinningSound", spinningSound);
  v("spinningItemXform", spinningItemXform);
  v("stopped", stopped);
  v("audsrc", audsrc);
  v("dummyRenderer", dummyRenderer);
}

void SpinController::Awake() {
  audsrc = GetObject()->GetComponent<AudioSource>();
  dummyRenderer = GetObject()->GetComponent<Renderer>();
}

void SpinController::Start() {
  Object* self = GetObject();
  if (spinningItemObject) {
    spinningItemXform = spinningItemObject;
  } else if (!spinningItemPath.empty()) {
    spinningItemXform = self->Find(spinningItemPath);
  } else {
    spinningItemXform = self;
  }
  stopped = false;
  if (AudioSource* source = audsrc.Get(); source && spinningSound) {
    source->loop = true;
    source->clip = spinningSound;
    source->Play();
  }
}

void SpinController::Update() {
  if (stopped || !(Time::TimeScale() > 0.f)) return;
  Object* item = spinningItemXform.Get();
  if (!item || !IsVisible()) return;
  const float angle = rpm * 6.f * Time::DeltaTime();
  const Space space = relativeToLocalSpace ? Space::Self : Space::World;
  switch (axis) {
    case Axis::X: item->Rotate(VecRight, angle, space); break;
    case Axis::Y: item->Rotate(VecUp, angle, space); break;
    case Axis::Z: item->Rotate(VecForward, angle, space); break;
  }
}

bool SpinController::IsVisible() const {
  const Renderer* renderer = dummyRenderer.Get();
  return !renderer || renderer->IsVisible();
}

}  // namespace sky
