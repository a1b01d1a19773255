#include "platform/Object.h"

#include <algorithm>

#include "platform/DevLog.h"
#include "platform/Scene.h"

namespace sky {

Object::Object(Scene* owningScene, std::string objectName, bool templateObject)
    : name(std::move(objectName)), scene(owningScene), isTemplate(templateObject) {}

Object::~Object() {
  // Children first, so that the scene's lists never hold a component of a dead object.
  children.clear();
  if (scene) {
    for (auto& c : components) scene->Unregister(*c);
  }
  if (!components.empty()) ++componentChanges;
  components.clear();
  PoseStore::Release(pose);
}

void Object::LinkParent(Object* newParent) {
  parent = newParent;
  PoseStore::SetParent(pose, newParent ? newParent->pose : PoseStore::kNone);
}

void Object::SetActive(bool active) {
  if (activeSelf == active) return;
  activeSelf = active;
  bool wasActive = activeInHierarchy;
  RefreshActiveInHierarchy(parent ? parent->activeInHierarchy : true);
  if (!scene || isTemplate || wasActive == activeInHierarchy) return;
  if (activeInHierarchy) {
    scene->Awaken(*this);
  } else {
    scene->KillRoutinesBelow(*this);
  }
}

void Object::RefreshActiveInHierarchy(bool parentActive) {
  activeInHierarchy = parentActive && activeSelf;
  const bool live = activeInHierarchy && !isTemplate;
  for (auto& c : components) {
    if (c->live == live) continue;
    c->live = live;
    if (c->enabled) c->ActiveAndEnabledChanged();
  }
  for (auto& child : children) child->RefreshActiveInHierarchy(activeInHierarchy);
}

std::unique_ptr<Object> Object::DetachFromOwner() {
  auto& owners = parent ? parent->children : (isTemplate ? scene->templates : scene->roots);
  auto it = std::find_if(owners.begin(), owners.end(), [this](const auto& p) { return p.get() == this; });
  if (it == owners.end()) return nullptr;
  std::unique_ptr<Object> self = std::move(*it);
  owners.erase(it);
  LinkParent(nullptr);
  return self;
}

void Object::SetParent(Object* newParent, bool worldPositionStays) {
  if (newParent == parent) return;
  if (newParent && newParent->IsChildOf(this)) {
    DevLog::Write("SetParent refused: '" + name + "' cannot go below its own descendant '" + newParent->name + "'");
    return;
  }
  if (newParent && (newParent->scene != scene || newParent->isTemplate != isTemplate)) {
    DevLog::Write("SetParent refused: '" + name + "' and '" + newParent->name + "' belong to different trees");
    return;
  }
  Vec3 worldPos = Position();
  Quat worldRot = Rotation();
  Vec3 worldScale = LossyScale();
  bool wasActive = activeInHierarchy;

  std::unique_ptr<Object> self = DetachFromOwner();
  if (!self) return;
  ++parentChanges;
  LinkParent(newParent);
  if (newParent) {
    newParent->children.push_back(std::move(self));
  } else {
    (isTemplate ? scene->templates : scene->roots).push_back(std::move(self));
  }

  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vec3 ps = parent ? parent->LossyScale() : Vec3(1.f);
    auto safeDiv = [](float a, float b) { return b != 0.f ? a / b : a; };
    SetLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
  }
  RefreshActiveInHierarchy(parent ? parent->activeInHierarchy : true);
  if (scene && !isTemplate && wasActive != activeInHierarchy) {
    if (activeInHierarchy) {
      scene->Awaken(*this);
    } else {
      scene->KillRoutinesBelow(*this);
    }
  }
}

int Object::SiblingIndex() const {
  const auto& owners = parent ? parent->children : (isTemplate ? scene->templates : scene->roots);
  for (std::size_t i = 0; i < owners.size(); ++i)
    if (owners[i].get() == this) return static_cast<int>(i);
  return -1;
}

void Object::SetSiblingIndex(int index) {
  auto& owners = parent ? parent->children : (isTemplate ? scene->templates : scene->roots);
  int from = SiblingIndex();
  if (from < 0) return;
  int to = std::clamp(index, 0, static_cast<int>(owners.size()) - 1);
  auto self = std::move(owners[from]);
  owners.erase(owners.begin() + from);
  owners.insert(owners.begin() + to, std::move(self));
}

Object* Object::Find(std::string_view path) const {
  const Object* at = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Object* next = nullptr;
    for (const auto& child : at->children) {
      if (child->name == part) {
        next = child.get();
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return at == this ? nullptr : const_cast<Object*>(at);
}

bool Object::IsChildOf(const Object* ancestor) const {
  for (const Object* o = this; o; o = o->parent)
    if (o == ancestor) return true;
  return false;
}

std::string Object::Path() const {
  std::string path = name;
  for (const Object* o = parent; o; o = o->parent) path = o->name + "/" + path;
  return path;
}

Mat4 Object::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

void Object::SetPosition(Vec3 worldPos) {
  SetLocalPosition(parent ? Vec3(parent->WorldToLocalMatrix() * Vec4(worldPos, 1.f)) : worldPos);
}

Quat Object::Rotation() const { return PoseStore::WorldOf(pose).rotation; }

void Object::SetRotation(Quat worldRot) {
  SetLocalRotation(parent ? glm::normalize(glm::inverse(parent->Rotation()) * worldRot) : worldRot);
}

Vec3 Object::LossyScale() const { return PoseStore::WorldOf(pose).scale; }

Vec3 Object::TransformPoint(Vec3 local) const { return Vec3(LocalToWorldMatrix() * Vec4(local, 1.f)); }
Vec3 Object::InverseTransformPoint(Vec3 world) const { return Vec3(WorldToLocalMatrix() * Vec4(world, 1.f)); }
Vec3 Object::TransformDirection(Vec3 local) const { return Rotation() * local; }
Vec3 Object::Forward() const { return Rotation() * VecForward; }
Vec3 Object::Right() const { return Rotation() * VecRight; }
Vec3 Object::Up() const { return Rotation() * VecUp; }

void Object::SetPositionAndRotation(Vec3 world, Quat rotation) {
  SetPosition(world);
  SetRotation(rotation);
}

void Object::LookAt(Vec3 worldTarget, Vec3 worldUp) {
  Vec3 dir = worldTarget - Position();
  if (glm::length(dir) < 1e-8f) return;  // no direction to look along
  SetRotation(LookRotation(dir, worldUp));
}

void Object::Rotate(Vec3 eulerDegrees, Space space) {
  Quat turn = Euler(eulerDegrees);
  if (space == Space::Self) {
    SetLocalRotation(glm::normalize(LocalRotation() * turn));
  } else {
    SetRotation(glm::normalize(turn * Rotation()));
  }
}

void Object::Rotate(Vec3 axis, float degrees, Space space) {
  Quat turn = AngleAxis(degrees, axis);
  if (space == Space::Self) {
    SetLocalRotation(glm::normalize(LocalRotation() * turn));
  } else {
    SetRotation(glm::normalize(turn * Rotation()));
  }
}

void Object::Translate(Vec3 delta, Space space) {
  SetPosition(Position() + (space == Space::Self ? Rotation() * delta : delta));
}

Component* Object::AddComponent(std::string_view typeName) {
  const ComponentTypes::Type* type = ComponentTypes::Find(typeName);
  if (!type) return nullptr;
  std::unique_ptr<Component> component = type->make();
  Component* raw = component.get();
  raw->moments = type->moments();
  Attach(std::move(component));
  return raw;
}

void Object::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  ++componentChanges;
  raw->owner = this;
  raw->SetScene(scene);
  raw->ownerPose = pose;
  raw->live = activeInHierarchy && !isTemplate;
  components.push_back(std::move(component));
  if (scene && !isTemplate && activeInHierarchy) scene->AwakenComponent(*raw);
}

}  // namespace sky
