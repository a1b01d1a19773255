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

Ref<Object> SpinController::BeginSpinning(Object& self, const Ref<Object>& item, const std::string& path,
                                          AudioSource* source, const Ref<AudioClip>& sound) {
  if (source && sound) {
    source->loop = true;
    source->clip = sound;
    source->Play();
  }
  if (item) return item;
  if (!path.empty()) return self.Find(path);
  return &self;
}

void SpinController::Start() {
  spinningItemXform = SpinController::BeginSpinning(*GetObject(), spinningItemObject, spinningItemPath, audsrc.Get(),
                                                    spinningSound);
  stopped = false;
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
