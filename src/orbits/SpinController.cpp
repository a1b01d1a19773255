#include "orbits/SpinController.h"

#include <cstring>

#include "platform/Object.h"
#include "platform/Prefetch.h"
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
  selfHandle = GetObject()->GetHandle();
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
  // A spin read back from a dump keeps its stop (a missile's roll before launch).
  if (!Restoring()) stopped = false;
}

void SpinController::Update() {
  if (stopped || !(Time::TimeScale() > 0.f)) return;
  const Handle itemHandle = spinningItemXform.GetRefHandle();
  // A sphere that spins itself lives as long as this component: no need to look it up.
  const bool self = itemHandle == selfHandle && itemHandle != Handle{};
  if ((!self && !Tracked::Resolve(itemHandle)) || !IsVisible()) return;
  const float angle = rpm * 6.f * Time::DeltaTime();
  Vec3 about;
  switch (axis) {
    case Axis::X: about = VecRight; break;
    case Axis::Y: about = VecUp; break;
    case Axis::Z: about = VecForward; break;
    default: return;
  }
  if (!relativeToLocalSpace) {
    spinningItemXform->Rotate(about, angle, Space::World);
    return;
  }
  if (itemHandle != itemFor || itemPose == PoseStore::kNone) {
    itemPose = self ? OwnerPose() : spinningItemXform->PoseSlot();
    itemFor = itemHandle;
  }
  // A turn about the item's own axes, as Object::Rotate makes it.
  PoseStore::SetLocalRotation(itemPose, glm::normalize(PoseStore::LocalOf(itemPose).rotation * TurnAbout(angle, axis, about)));
}

void SpinController::PrefetchStep() const {
  // Only a renderer IsVisible would still trust: any other may be gone.
  if (renderer && RendererKnown()) Prefetch(renderer->VisibleAddress());
  if (itemPose != PoseStore::kNone) PoseStore::PrefetchLocal(itemPose);
}

Quat SpinController::TurnAbout(float angle, Axis axis, Vec3 about) {
  // Spins of one rate on one frame turn by the same angle: the sine and cosine are worked out
  // once. Matched by bits, so a -0 or a NaN angle gives what AngleAxis gives.
  struct LastTurn {
    std::uint32_t angleBits = 0;
    Axis axis = Axis::X;
    bool valid = false;
    Quat turn = QuatIdentity();
  };
  static LastTurn last;
  std::uint32_t bits;  // the web build's library has no std::bit_cast
  std::memcpy(&bits, &angle, sizeof bits);
  if (!last.valid || last.angleBits != bits || last.axis != axis) {
    last.turn = AngleAxis(angle, about);
    last.angleBits = bits;
    last.axis = axis;
    last.valid = true;
  }
  return last.turn;
}

bool SpinController::RendererKnown() const {
  return rendererFor == dummyRenderer.GetRefHandle() && rendererChanges == Object::ComponentChanges();
}

bool SpinController::IsVisible() const {
  // The renderer as found, until the reference is changed or any component goes (the only way
  // it can die).
  if (!RendererKnown()) {
    renderer = dummyRenderer.Get();
    rendererFor = dummyRenderer.GetRefHandle();
    rendererChanges = Object::ComponentChanges();
  }
  return !renderer || renderer->IsVisible();
}

}  // namespace sky
