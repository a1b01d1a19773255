#include "platform/render/VirtualCamera.h"

#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/render/Camera.h"

namespace sky {

namespace {
std::uint64_t nextOrder = 1;
}

void VirtualCamera::Awake() {
  order = nextOrder++;
  ComponentList<VirtualCamera>::Add(this, slot);
}
void VirtualCamera::OnDestroy() { ComponentList<VirtualCamera>::Remove(this, slot); }
VirtualCamera::~VirtualCamera() { ComponentList<VirtualCamera>::Remove(this, slot); }

Vec3 VirtualCamera::DesiredPosition() const {
  if (follow) return follow->Position() + followOffset;
  return GetObject() ? GetObject()->Position() : followOffset;
}

Quat VirtualCamera::DesiredRotation() const {
  Quat own = GetObject() ? GetObject()->Rotation() : QuatIdentity();
  if (!aim) return own;
  Object* target = lookAt ? lookAt.Get() : follow.Get();
  if (!target) return own;
  Vec3 dir = target->Position() - DesiredPosition();
  if (glm::dot(dir, dir) < 1e-12f) return own;
  return LookRotation(dir, VecUp);
}

void VirtualCamera::Apply(Camera& camera) {
  Vec3 position = DesiredPosition();
  Quat rotation = DesiredRotation();
  Object* rig = GetObject();
  Object* cam = camera.GetObject();
  if (rig && rig != cam && !(cam && cam->IsChildOf(rig))) rig->SetPositionAndRotation(position, rotation);
  if (cam) cam->SetPositionAndRotation(position, rotation);
  camera.fieldOfView = fieldOfView;
}

VirtualCamera* VirtualCamera::Live() {
  Scene* scene = Scene::Current();
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : All()) {
    if (!v->IsActiveAndEnabled() || (scene && v->GetScene() != scene)) continue;
    if (!best || v->priority > best->priority || (v->priority == best->priority && v->order > best->order)) best = v;
  }
  return best;
}

void VirtualCamera::DriveMainCamera() {
  VirtualCamera* live = Live();
  Camera* main = Camera::Main();
  if (live && main) live->Apply(*main);
}

}  // namespace sky
