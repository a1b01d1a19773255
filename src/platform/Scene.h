#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace sky {

class EngineSystem;

// The scene tree and its frame. One scene is current at a time (the last one made).
class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  static Scene* Current();
  static bool Alive(const Scene* scene);

  // A new active object, as the last child of `parent` or as the last root. Under a template
  // parent the new object belongs to the template.
  Object* CreateObject(std::string name, Object* parent = nullptr);
  // A detached, inert tree to copy from: its components never run.
  Object* CreateTemplate(std::string name);
  // Copies `original` (a template or a live object) with its subtree and components; Refs that
  // point inside the copied tree point to the copy's own objects and components.
  Object* Instantiate(const Object& original, Object* parent = nullptr, bool worldPositionStays = false);
  Object* Instantiate(const Object& original, Vec3 position, Quat rotation, Object* parent = nullptr);

  // Holds back creation steps while alive: components that come into being meanwhile get their
  // Awake when the last hold ends, in the order they were added. Code that composes a scene
  // holds it, so that every field it sets is in place before Awake, as in a scene read from a file.
  class AwakeHold {
   public:
    explicit AwakeHold(Scene& scene);
    ~AwakeHold();
    AwakeHold(const AwakeHold&) = delete;
    AwakeHold& operator=(const AwakeHold&) = delete;

   private:
    Scene& scene;
  };

  // Deferred: takes effect at the next flush point of the frame. Safe to call twice.
  static void Destroy(Object* object);
  static void Destroy(Component* component);
  // Now, for teardown and tools; never while the scene is walking its lists.
  void DestroyImmediate(Object* object);

  // Scene change: every root not kept alive is destroyed at the end of the frame, then `build`
  // composes the new scene.
  void DontDestroyOnLoad(Object* root);
  void ChangeScene(std::function<void(Scene&)> build);

  const std::vector<std::unique_ptr<Object>>& Roots() const { return roots; }
  const std::vector<std::unique_ptr<Object>>& Templates() const { return templates; }
  Object* Find(std::string_view path) const;          // "root/child/..."
  Object* FindTemplate(std::string_view path) const;  // "template/child/..."
  Object* FindWithTag(std::string_view tag) const;

  // Backends called at the frame's fixed points, in registration order.
  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);

  // One frame of `realSeconds` of wall-clock time.
  void RunFrame(float realSeconds);
  // Runs `frames` frames of `dt` real seconds each (tests and the headless runner).
  void RunFrames(int frames, float dt = 1.f / 60.f);

  // Renderers report becoming visible through this so the moment reaches every component.
  void NotifyBecameVisible(Object& object);
  // Physics reports contact starts through this; both sides are called.
  void NotifyCollision(Object& a, Object& b, Vec3 point, Vec3 relativeVelocity);

  std::size_t RoutineCount() const;

 private:
  friend class Object;
  friend class Component;
  friend class Routine;
  friend struct Routine::promise_type;
  friend struct detail::WaitBase;

  void Awaken(Object& object);  // creation moment of the subtree's components
  void AwakenComponent(Component& c);
  void ReleaseHeldAwakes();
  void RunPendingStarts();
  void RunUpdates();
  static void PrefetchStepOf(const Component* c);
  void RunLateUpdates();
  void FlushDestroys();
  void DestroyNow(Object& object);
  void CallOnDestroy(Object& object);
  void Unregister(Component& c);
  void CompactLists();
  void ReclaimAfterLargeRetire();
  void TickRoutines(bool endOfFrame);
  void KillRoutinesOf(const Component& c);
  void KillRoutinesBelow(const Object& object);
  void PerformSceneChange();
  struct Pose {
    Vec3 position;
    Quat rotation;
  };
  Object* InstantiatePlaced(const Object& original, Object* parent, bool worldPositionStays, const Pose* pose);
  std::unique_ptr<Object> CloneTree(const Object& original, std::vector<std::pair<Handle, Handle>>& map);

  std::vector<std::unique_ptr<Object>> roots;
  std::vector<std::unique_ptr<Object>> templates;
  std::vector<Handle> keepAlive;
  std::vector<Component*> earlyUpdaters;
  std::vector<Component*> updaters;
  std::vector<Component*> lateUpdaters;
  std::vector<PoseStore::Slot> lateWatch;  // per late updater: the pose whose children excuse it, or none
  std::vector<Handle> pendingStarts;
  std::vector<Handle> heldAwakes;  // creation steps waiting for the last AwakeHold to end
  int awakeHolds = 0;
  std::vector<Handle> destroyQueue;
  std::vector<EngineSystem*> systems;
  std::vector<RoutineHandle> routines;
  std::uint64_t nextRoutineId = 1;
  std::function<void(Scene&)> pendingSceneChange;
  bool hasPendingSceneChange = false;
  double physicsTime = 0.0;  // game seconds not yet stepped by physics
  int walking = 0;           // > 0 while a per-frame list is being walked
  bool listsDirty = false;
  std::uint32_t liveHighWater = 0;  // most live tracked things since memory was last given back
  bool tearingDown = false;
  Scene* previous = nullptr;
};

}  // namespace sky
