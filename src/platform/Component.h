#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Collision.h"
#include "platform/FieldVisitor.h"
#include "platform/PoseStore.h"
#include "platform/Tracked.h"

namespace sky {

class Object;
class Scene;

class Component;

// Every component class by the name it has in scene files and dumps, filled by SKY_COMPONENT
// before main() runs, so a scene file can name any class the program holds.
class ComponentTypes {
 public:
  using Make = std::unique_ptr<Component> (*)();
  using Moments = std::uint8_t (*)();
  struct Type {
    std::string name;
    Make make = nullptr;
    Moments moments = nullptr;
  };
  static bool Register(std::string_view name, Make make, Moments moments);
  static const Type* Find(std::string_view name);
  static std::vector<std::string> Names();  // sorted

 private:
  ComponentTypes() = delete;
};

template <class T>
std::unique_ptr<Component> MakeComponent() {
  return std::make_unique<T>();
}
template <class T>
std::uint8_t ComponentMoments();

// One registration per class, made where the class's TypeName is compiled.
template <class T>
inline const bool componentTypeRegistered =
    ComponentTypes::Register(T::StaticTypeName(), &MakeComponent<T>, &ComponentMoments<T>);

// Names the component's class for dumps and scene files, makes template copies by
// copy-construction, and enters the class in ComponentTypes.
#define SKY_COMPONENT(T)                                                                          \
 public:                                                                                          \
  static constexpr std::string_view StaticTypeName() { return #T; }                               \
  std::string_view TypeName() const override {                                                    \
    (void)::sky::componentTypeRegistered<T>;                                                      \
    return #T;                                                                                    \
  }                                                                                               \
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
  // Kept on the component: the frame's passes ask every component of a kind, and reaching the
  // object for it costs a cache miss each. Held as a number into a table of scenes, two bytes
  // instead of a pointer's eight.
  Scene* GetScene() const { return sceneTable[sceneNumber]; }
  // The owner's pose slot, kept here for the same reason; fixed for the component's life.
  PoseStore::Slot OwnerPose() const { return ownerPose; }

  bool Enabled() const { return enabled; }
  void SetEnabled(bool value);
  bool IsActiveAndEnabled() const { return enabled && live; }
  bool HasStarted() const { return started; }
  bool IsAwake() const { return awake; }
  // True from when a component is read back from a scene dump until the creation steps it had had
  // (Awake, and Start if it had run) have run again: what they make is already in the dump (positions, counters, what they
  // collected or copied in), so they only look up and wire what is not data (components, listeners,
  // routines) and leave the fields as they were read.
  bool Restoring() const { return restoringAwake || restoringStart; }
  // As a dump records them: the step has run, or the component was read back as having had it.
  bool AwakeDone() const { return awake || restoringAwake; }
  bool StartDone() const { return started || restoringStart; }
  // The loader's: the dump says this component had had its creation step, and its first frame.
  void MarkRestored(bool hadAwake, bool hadStarted) {
    restoringAwake = hadAwake || hadStarted;
    restoringStart = hadStarted;
  }

  virtual std::string_view TypeName() const = 0;
  virtual std::unique_ptr<Component> Clone() const = 0;
  virtual void Fields(FieldVisitor&) {}

  // Lifecycle moments.
  virtual void Awake() {}
  virtual void Start() {}
  // Before every component's Update, for what answers input (a key that presses a button): what
  // it changes, every Update of the frame sees, whatever order the components were made in.
  virtual void EarlyUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnBecameVisible() {}
  virtual void OnDestroy() {}

  // Ends every timed routine this component started.
  void StopAllRoutines();

 protected:
  // IsActiveAndEnabled() has just turned, for classes that keep it in a dense record of their own.
  virtual void ActiveAndEnabledChanged() {}

 public:
  enum Moment : std::uint8_t {
    MomentUpdate = 1,
    MomentLateUpdate = 2,
    MomentEarlyUpdate = 4,
    // The after-every-frame step does nothing while the object has children, so the scene asks
    // the dense pose links first and reaches the component only when there are none.
    MomentLateUpdateWhenChildless = 8,
  };

 private:
  friend class Object;
  template <class T>
  friend std::uint8_t ComponentMoments();
  friend class Scene;

  // The number of `s` in the scene table (0: none), entered on first use; a number whose scene
  // has died is given to the next new one.
  static std::uint16_t SceneNumber(Scene* s);
  void SetScene(Scene* s) { sceneNumber = SceneNumber(s); }

  static inline Scene* noScene[1] = {nullptr};
  static inline Scene* const* sceneTable = noScene;

  // Every component has these, so they are packed: bits, and the scene by number.
  Object* owner = nullptr;
  PoseStore::Slot ownerPose = PoseStore::kNone;
  std::int32_t earlyUpdateSlot = -1;
  std::int32_t updateSlot = -1;
  std::int32_t lateUpdateSlot = -1;
  std::uint16_t sceneNumber = 0;  // the owner's scene
  bool enabled : 1 = true;
  bool live : 1 = false;  // the owner is active in the hierarchy and not a template
  bool awake : 1 = false;
  bool started : 1 = false;
  bool destroyPending : 1 = false;
  bool restoringAwake : 1 = false;  // Awake is to restore, not to make
  bool restoringStart : 1 = false;  // and so is Start
  std::uint8_t moments = 0;  // which per-frame moments the class overrides
};

// Which per-frame moments T overrides: the scene visits only those.
template <class T>
std::uint8_t ComponentMoments() {
  std::uint8_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::EarlyUpdate), decltype(&Component::EarlyUpdate)>)
    m |= Component::MomentEarlyUpdate;
  if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) m |= Component::MomentUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>)
    m |= Component::MomentLateUpdate;
  if constexpr (requires { T::kLateUpdateOnlyWhenChildless; })
    if (T::kLateUpdateOnlyWhenChildless) m |= Component::MomentLateUpdateWhenChildless;
  return m;
}

}  // namespace sky
