#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/Collision.h"
#include "platform/FieldVisitor.h"
#include "platform/Tracked.h"

namespace sky {

class Object;
class Scene;

// Names the component's class for dumps and makes template copies by copy-construction.
#define SKY_COMPONENT(T)                                    \
 public:                                                    \
  std::string_view TypeName() const override { return #T; } \
  std::unique_ptr<::sky::Component> Clone() const override { return std::make_unique<T>(*this); }

// Base of every component. Override, publicly, only the moments the component uses: the scene
// visits every-frame and after-every-frame moments only on components that override them.
class Component : public Tracked {
 public:
  Component() = default;
  Component(const Component& other);  // copies settings, never lifecycle state or owner
  Component& operator=(const Component&) = delete;
  ~Component() override;

  Object* GetObject() const { return owner; }
  Object* OwnerObject() override { return owner; }
  Scene* GetScene() const;

  bool Enabled() const { return enabled; }
  void SetEnabled(bool value);
  bool IsActiveAndEnabled() const;
  bool HasStarted() const { return started; }

  virtual std::string_view TypeName() const = 0;
  virtual std::unique_ptr<Component> Clone() const = 0;
  virtual void Fields(FieldVisitor&) {}

  // Lifecycle moments.
  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnBecameVisible() {}
  virtual void OnDestroy() {}

  // Ends every timed routine this component started.
  void StopAllRoutines();

  enum Moment : std::uint8_t { MomentUpdate = 1, MomentLateUpdate = 2 };

 private:
  friend class Object;
  friend class Scene;

  Object* owner = nullptr;
  bool enabled = true;
  bool awake = false;
  bool started = false;
  bool destroyPending = false;
  std::uint8_t moments = 0;  // which per-frame moments the class overrides
  std::int32_t updateSlot = -1;
  std::int32_t lateUpdateSlot = -1;
};

}  // namespace sky
