#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/PoseStore.h"
#include "platform/Tracked.h"

namespace sky {

class Scene;

// A scene object: name, tag, active flag, transform, ordered children and components.
// Objects are made by a Scene (CreateObject, CreateTemplate, Instantiate) and owned by their
// parent, or by the scene when they are roots.
class Object final : public Tracked {
 public:
  ~Object() override;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Object* OwnerObject() override { return this; }

  std::string name;
  std::string tag = "Untagged";

  // Activity.
  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  void SetActive(bool active);
  bool IsTemplate() const { return isTemplate; }
  bool IsDestroyPending() const { return destroyPending; }

  // Tree.
  Scene* GetScene() const { return scene; }
  Object* Parent() const { return parent; }
  std::size_t ChildCount() const { return children.size(); }
  Object* Child(std::size_t i) const { return i < children.size() ? children[i].get() : nullptr; }
  const std::vector<std::unique_ptr<Object>>& Children() const { return children; }
  // Moves this object under `newParent` (nullptr: a root), as its last child. With
  // worldPositionStays the world placement is kept, otherwise the local one.
  void SetParent(Object* newParent, bool worldPositionStays = true);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  // Descendant by a path of child names separated by '/'; nullptr when absent.
  Object* Find(std::string_view path) const;
  bool IsChildOf(const Object* ancestor) const;  // true for itself too
  // Counts every change of parent anywhere, so that what was found by walking up a parent
  // chain can be kept until the chains change.
  static std::uint64_t ParentChanges() { return parentChanges; }
  // Counts every component added to or removed from an object anywhere, for the same purpose.
  static std::uint64_t ComponentChanges() { return componentChanges; }
  std::string Path() const;                      // names from the root, '/' separated

  // Transform, local.
  Vec3 LocalPosition() const { return PoseStore::LocalOf(pose).position; }
  void SetLocalPosition(Vec3 p) { PoseStore::SetLocalPosition(pose, p); }
  Quat LocalRotation() const { return PoseStore::LocalOf(pose).rotation; }
  void SetLocalRotation(Quat q) { PoseStore::SetLocalRotation(pose, q); }
  Vec3 LocalEulerAngles() const { return EulerAngles(LocalRotation()); }
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Euler(e)); }
  Vec3 LocalScale() const { return PoseStore::LocalOf(pose).scale; }
  void SetLocalScale(Vec3 s) { PoseStore::SetLocalScale(pose, s); }
  // Where this object's placement lives, for passes that read many poses in a row. Fixed for
  // the object's life.
  PoseStore::Slot PoseSlot() const { return pose; }

  // Transform, world.
  Vec3 Position() const { return PoseStore::Position(pose); }
  void SetPosition(Vec3 world);
  Quat Rotation() const;
  void SetRotation(Quat world);
  Vec3 EulerAnglesWorld() const { return EulerAngles(Rotation()); }
  Vec3 LossyScale() const;
  const Mat4& LocalToWorldMatrix() const { return PoseStore::WorldOf(pose).matrix; }
  Mat4 WorldToLocalMatrix() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const;
  Vec3 Forward() const;
  Vec3 Right() const;
  Vec3 Up() const;
  void SetPositionAndRotation(Vec3 world, Quat rotation);
  // Turns forward to the target with up as close to the hint as possible.
  void LookAt(Vec3 worldTarget, Vec3 worldUp = VecUp);
  void LookAt(const Object& target, Vec3 worldUp = VecUp) { LookAt(target.Position(), worldUp); }
  // Euler degrees about own axes (Self: multiplied on the right) or world axes (on the left).
  void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void Rotate(Vec3 axis, float degrees, Space space = Space::Self);
  void Translate(Vec3 delta, Space space = Space::Self);

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    raw->moments = ComponentMoments<T>();
    Attach(std::move(component));
    return raw;
  }
  // A component of a class known by name only (scene files); nullptr for an unknown name.
  Component* AddComponent(std::string_view typeName);
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // Depth-first, parents before children, this object first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Object* o = this; o; o = o->parent)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

 private:
  friend class Scene;
  friend class Component;
  Object(Scene* scene, std::string name, bool isTemplate);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy) return;
    for (const auto& c : components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& child : children) child->CollectInChildren(out, includeInactive);
  }

  void Attach(std::unique_ptr<Component> component);
  void RefreshActiveInHierarchy(bool parentActive);
  std::unique_ptr<Object> DetachFromOwner();
  // Sets the parent here and in the pose links.
  void LinkParent(Object* newParent);

  static inline std::uint64_t parentChanges = 0;
  static inline std::uint64_t componentChanges = 0;

  Scene* scene = nullptr;
  Object* parent = nullptr;
  std::vector<std::unique_ptr<Object>> children;
  std::vector<std::unique_ptr<Component>> components;
  PoseStore::Slot pose = PoseStore::Acquire();
  bool activeSelf = true;
  bool activeInHierarchy = true;
  bool isTemplate = false;
  bool destroyPending = false;
};

}  // namespace sky
