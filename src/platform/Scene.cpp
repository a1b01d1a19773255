#include "platform/Scene.h"

#include <algorithm>

#include "platform/Assert.h"
#include "platform/DevLog.h"
#include "platform/EngineSystem.h"
#include "platform/Memory.h"
#include "platform/Time.h"

namespace sky {

namespace {
Scene* currentScene = nullptr;
std::vector<const Scene*>& LiveScenes() {
  static std::vector<const Scene*> live;
  return live;
}

// Points Refs that named something inside the copied tree at the copy's counterpart.
class RemapVisitor final : public FieldVisitor {
 public:
  explicit RemapVisitor(const std::vector<std::pair<Handle, Handle>>& m) : map(m) {}
  void Visit(std::string_view, RefBase& ref) override {
    Handle h = ref.GetRefHandle();
    for (const auto& [from, to] : map) {
      if (from == h) {
        ref.SetRefHandle(to);
        return;
      }
    }
  }

 private:
  const std::vector<std::pair<Handle, Handle>>& map;
};

void SetTreeScene(Object& o, Scene* s, bool isTemplate, auto&& setter) {
  setter(o, s, isTemplate);
  for (const auto& child : o.Children()) SetTreeScene(*child, s, isTemplate, setter);
}
}  // namespace

Scene::Scene() : previous(currentScene) {
  currentScene = this;
  LiveScenes().push_back(this);
}

bool Scene::Alive(const Scene* scene) {
  const auto& live = LiveScenes();
  return std::find(live.begin(), live.end(), scene) != live.end();
}

Scene::~Scene() {
  tearingDown = true;
  for (auto& root : roots) CallOnDestroy(*root);
  for (RoutineHandle h : routines)
    if (h) h.destroy();
  routines.clear();
  roots.clear();
  templates.clear();
  PoseStore::Trim();  // the blocks past what other scenes still hold go back with this one
  std::erase(LiveScenes(), this);
  if (currentScene == this) currentScene = Alive(previous) ? previous : nullptr;
}

Scene* Scene::Current() { return currentScene; }

Object* Scene::CreateObject(std::string name, Object* parent) {
  bool underTemplate = parent && parent->isTemplate;
  auto object = std::unique_ptr<Object>(new Object(this, std::move(name), underTemplate));
  Object* raw = object.get();
  raw->LinkParent(parent);
  if (parent) {
    parent->children.push_back(std::move(object));
  } else {
    roots.push_back(std::move(object));
  }
  raw->RefreshActiveInHierarchy(parent ? parent->activeInHierarchy : true);
  return raw;
}

Object* Scene::CreateTemplate(std::string name) {
  templates.push_back(std::unique_ptr<Object>(new Object(this, std::move(name), true)));
  return templates.back().get();
}

std::unique_ptr<Object> Scene::CloneTree(const Object& original, std::vector<std::pair<Handle, Handle>>& map) {
  auto copy = std::unique_ptr<Object>(new Object(this, original.name, false));
  copy->tag = original.tag;
  copy->activeSelf = original.activeSelf;
  const PoseStore::Local& local = PoseStore::LocalOf(original.pose);
  PoseStore::SetLocalPose(copy->pose, local.position, local.rotation);
  PoseStore::SetLocalScale(copy->pose, local.scale);
  map.emplace_back(original.GetHandle(), copy->GetHandle());
  for (const auto& c : original.components) {
    std::unique_ptr<Component> cc = c->Clone();
    cc->owner = copy.get();
    cc->SetScene(this);
    cc->ownerPose = copy->pose;
    map.emplace_back(c->GetHandle(), cc->GetHandle());
    copy->components.push_back(std::move(cc));
  }
  for (const auto& child : original.children) {
    auto childCopy = CloneTree(*child, map);
    childCopy->LinkParent(copy.get());
    copy->children.push_back(std::move(childCopy));
  }
  return copy;
}

Object* Scene::Instantiate(const Object& original, Object* parent, bool worldPositionStays) {
  return InstantiatePlaced(original, parent, worldPositionStays, nullptr);
}

Object* Scene::InstantiatePlaced(const Object& original, Object* parent, bool worldPositionStays, const Pose* pose) {
  if (parent && parent->isTemplate) {
    DevLog::Write("Instantiate refused: '" + original.name + "' cannot be copied into the template '" + parent->name +
                  "'");
    return nullptr;
  }
  std::vector<std::pair<Handle, Handle>> map;
  std::unique_ptr<Object> copy = CloneTree(original, map);
  RemapVisitor remap(map);
  struct Walk {
    static void Do(Object& o, RemapVisitor& v) {
      for (auto& c : o.components) c->Fields(v);
      for (auto& child : o.children) Do(*child, v);
    }
  };
  Walk::Do(*copy, remap);

  Object* raw = copy.get();
  Vec3 worldPos = original.Position();
  Quat worldRot = original.Rotation();
  raw->LinkParent(parent);
  if (parent) {
    parent->children.push_back(std::move(copy));
  } else {
    roots.push_back(std::move(copy));
  }
  if (worldPositionStays) raw->SetPositionAndRotation(worldPos, worldRot);
  // Placed before its creation step: an effect that bursts on creation bursts where it is put.
  if (pose) raw->SetPositionAndRotation(pose->position, pose->rotation);
  raw->RefreshActiveInHierarchy(parent ? parent->activeInHierarchy : true);
  if (raw->activeInHierarchy) Awaken(*raw);
  return raw;
}

Object* Scene::Instantiate(const Object& original, Vec3 position, Quat rotation, Object* parent) {
  const Pose pose{position, rotation};
  return InstantiatePlaced(original, parent, false, &pose);
}

void Scene::Destroy(Object* object) {
  if (!object || object->destroyPending || !object->scene) return;
  object->destroyPending = true;
  object->scene->destroyQueue.push_back(object->GetHandle());
}

void Scene::Destroy(Component* component) {
  if (!component || component->destroyPending || !component->GetScene()) return;
  component->destroyPending = true;
  component->GetScene()->destroyQueue.push_back(component->GetHandle());
}

void Scene::DestroyImmediate(Object* object) {
  if (!object) return;
  SKY_ASSERT(walking == 0, "DestroyImmediate while the scene walks its lists: use Scene::Destroy");
  if (walking > 0) {
    Destroy(object);  // the caller may be on the list being walked: wait for the flush point
    return;
  }
  DestroyNow(*object);
}

void Scene::DontDestroyOnLoad(Object* root) {
  if (!root) return;
  if (root->parent) root->SetParent(nullptr, true);  // only roots survive a change
  keepAlive.push_back(root->GetHandle());
}

void Scene::ChangeScene(std::function<void(Scene&)> build) {
  pendingSceneChange = std::move(build);
  hasPendingSceneChange = true;
}

void Scene::PerformSceneChange() {
  hasPendingSceneChange = false;
  auto build = std::move(pendingSceneChange);
  pendingSceneChange = nullptr;
  std::vector<Object*> doomed;
  for (auto& root : roots) {
    bool kept = std::any_of(keepAlive.begin(), keepAlive.end(), [&](Handle h) { return h == root->GetHandle(); });
    if (!kept) doomed.push_back(root.get());
  }
  for (Object* o : doomed) DestroyNow(*o);
  for (EngineSystem* s : systems) s->OnSceneChange(*this);
  if (build) build(*this);
}

Object* Scene::Find(std::string_view path) const {
  std::size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (const auto& root : roots) {
    if (root->name != head) continue;
    if (slash == std::string_view::npos) return root.get();
    if (Object* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

Object* Scene::FindTemplate(std::string_view path) const {
  std::size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (const auto& root : templates) {
    if (root->name != head || root->IsDestroyPending()) continue;
    if (slash == std::string_view::npos) return root.get();
    if (Object* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

Object* Scene::FindWithTag(std::string_view tag) const {
  struct Walk {
    static Object* Do(const Object& o, std::string_view t) {
      if (o.activeInHierarchy && o.tag == t) return const_cast<Object*>(&o);
      for (const auto& c : o.children)
        if (Object* f = Do(*c, t)) return f;
      return nullptr;
    }
  };
  for (const auto& root : roots)
    if (Object* f = Walk::Do(*root, tag)) return f;
  return nullptr;
}

void Scene::AddSystem(EngineSystem* system) {
  if (system && std::find(systems.begin(), systems.end(), system) == systems.end()) systems.push_back(system);
}

void Scene::RemoveSystem(EngineSystem* system) { std::erase(systems, system); }

void Scene::Awaken(Object& object) {
  if (!object.activeInHierarchy || object.isTemplate) return;
  // Index walk: creation code may add components or children.
  for (std::size_t i = 0; i < object.components.size(); ++i) {
    Component& c = *object.components[i];
    if (!c.awake && object.activeInHierarchy) AwakenComponent(c);
  }
  for (std::size_t i = 0; i < object.children.size(); ++i) Awaken(*object.children[i]);
}

void Scene::AwakenComponent(Component& c) {
  if (c.awake) return;
  if (awakeHolds > 0) {
    heldAwakes.push_back(c.GetHandle());
    return;
  }
  c.awake = true;
  if (c.moments & Component::MomentEarlyUpdate) {
    c.earlyUpdateSlot = static_cast<std::int32_t>(earlyUpdaters.size());
    earlyUpdaters.push_back(&c);
  }
  if (c.moments & Component::MomentUpdate) {
    c.updateSlot = static_cast<std::int32_t>(updaters.size());
    updaters.push_back(&c);
  }
  if (c.moments & Component::MomentLateUpdate) {
    c.lateUpdateSlot = static_cast<std::int32_t>(lateUpdaters.size());
    lateUpdaters.push_back(&c);
    lateWatch.push_back(c.moments & Component::MomentLateUpdateWhenChildless ? c.ownerPose : PoseStore::kNone);
  }
  pendingStarts.push_back(c.GetHandle());
  c.Awake();
  c.restoringAwake = false;
}

Scene::AwakeHold::AwakeHold(Scene& s) : scene(s) { ++scene.awakeHolds; }

Scene::AwakeHold::~AwakeHold() {
  if (--scene.awakeHolds == 0) scene.ReleaseHeldAwakes();
}

void Scene::ReleaseHeldAwakes() {
  std::vector<Handle> held = std::move(heldAwakes);
  heldAwakes.clear();
  for (Handle h : held) {
    auto* c = static_cast<Component*>(Tracked::Resolve(h));
    // Skipped: destroyed meanwhile, listed twice (activated twice), or hidden again since, in
    // which case it comes into being when it is shown.
    if (!c || c->awake) continue;
    const Object* o = c->GetObject();
    // One read back from a dump had come into being in the session, hidden since or not: its
    // listeners go back on now, as they were then.
    if (o && (o->activeInHierarchy || c->restoringAwake) && !o->isTemplate) AwakenComponent(*c);
  }
}

void Scene::Unregister(Component& c) {
  if (c.earlyUpdateSlot >= 0) {
    earlyUpdaters[c.earlyUpdateSlot] = nullptr;
    c.earlyUpdateSlot = -1;
    listsDirty = true;
  }
  if (c.updateSlot >= 0) {
    updaters[c.updateSlot] = nullptr;
    c.updateSlot = -1;
    listsDirty = true;
  }
  if (c.lateUpdateSlot >= 0) {
    lateUpdaters[c.lateUpdateSlot] = nullptr;
    lateWatch[c.lateUpdateSlot] = PoseStore::kNone;  // the slot may go with its object
    c.lateUpdateSlot = -1;
    listsDirty = true;
  }
  KillRoutinesOf(c);
}

void Scene::CompactLists() {
  if (walking > 0 || !listsDirty) return;
  listsDirty = false;
  // `watch`, where given, is kept in step with the list it runs beside.
  auto compact = [](std::vector<Component*>& list, std::int32_t Component::*slot,
                    std::vector<PoseStore::Slot>* watch = nullptr) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      Component* c = list[i];
      if (!c) continue;
      c->*slot = static_cast<std::int32_t>(out);
      if (watch) (*watch)[out] = (*watch)[i];
      list[out++] = c;
    }
    list.resize(out);
    if (watch) watch->resize(out);
  };
  compact(earlyUpdaters, &Component::earlyUpdateSlot);
  compact(updaters, &Component::updateSlot);
  compact(lateUpdaters, &Component::lateUpdateSlot, &lateWatch);
}

void Scene::RunPendingStarts() {
  std::size_t n = pendingStarts.size();
  std::size_t keep = 0;
  for (std::size_t i = 0; i < n; ++i) {
    Handle h = pendingStarts[i];
    auto* c = static_cast<Component*>(Tracked::Resolve(h));
    if (!c || c->started) continue;
    // One read back from a dump that had started starts again at once, hidden or not.
    if ((!c->IsActiveAndEnabled() && !c->restoringStart) || c->destroyPending) {
      pendingStarts[keep++] = h;  // starts once it is active and enabled
      continue;
    }
    c->started = true;
    c->Start();
    c->restoringStart = false;
  }
  // Components that came into being during these calls wait for the next frame.
  pendingStarts.erase(pendingStarts.begin() + static_cast<std::ptrdiff_t>(keep),
                      pendingStarts.begin() + static_cast<std::ptrdiff_t>(n));
}

void Scene::RunUpdates() {
  ++walking;
  for (std::size_t i = 0, early = earlyUpdaters.size(); i < early; ++i) {
    Component* c = earlyUpdaters[i];
    if (c && c->started && !c->destroyPending && c->IsActiveAndEnabled()) c->EarlyUpdate();
  }
  std::size_t n = updaters.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = updaters[i];
    if (c && c->started && !c->destroyPending && c->IsActiveAndEnabled()) c->Update();
  }
  --walking;
  CompactLists();
}

void Scene::RunLateUpdates() {
  ++walking;
  std::size_t n = lateUpdaters.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (const PoseStore::Slot watch = lateWatch[i]; watch != PoseStore::kNone && PoseStore::HasChildren(watch)) continue;
    Component* c = lateUpdaters[i];
    if (c && c->started && !c->destroyPending && c->IsActiveAndEnabled()) c->LateUpdate();
  }
  --walking;
  CompactLists();
}

void Scene::CallOnDestroy(Object& object) {
  for (std::size_t i = 0; i < object.components.size(); ++i) {
    Component& c = *object.components[i];
    c.destroyPending = true;
    if (c.awake) {
      c.awake = false;  // once only
      c.OnDestroy();
    }
  }
  for (std::size_t i = 0; i < object.children.size(); ++i) CallOnDestroy(*object.children[i]);
}

void Scene::DestroyNow(Object& object) {
  Handle h = object.GetHandle();
  CallOnDestroy(object);
  KillRoutinesBelow(object);
  auto* stillThere = static_cast<Object*>(Tracked::Resolve(h));
  if (!stillThere) return;
  std::unique_ptr<Object> doomed = stillThere->DetachFromOwner();
  doomed.reset();
}

void Scene::FlushDestroys() {
  // Destruction code may queue more; a bounded number of rounds keeps a bad cycle from hanging.
  for (int round = 0; round < 16 && !destroyQueue.empty(); ++round) {
    std::vector<Handle> batch;
    batch.swap(destroyQueue);
    for (Handle h : batch) {
      Tracked* t = Tracked::Resolve(h);
      if (!t) continue;  // already gone with an ancestor
      if (auto* o = dynamic_cast<Object*>(t)) {
        DestroyNow(*o);
      } else if (auto* c = dynamic_cast<Component*>(t)) {
        Object* owner = c->owner;
        if (c->awake) {
          c->awake = false;
          c->OnDestroy();
        }
        Unregister(*c);
        if (auto* alive = static_cast<Component*>(Tracked::Resolve(h)); alive && owner) {
          std::erase_if(owner->components, [alive](const auto& p) { return p.get() == alive; });
          ++Object::componentChanges;
        }
      }
    }
  }
  CompactLists();
  ReclaimAfterLargeRetire();
}

void Scene::ReclaimAfterLargeRetire() {
  const std::uint32_t live = Tracked::LiveCount();
  liveHighWater = std::max(liveHighWater, live);
  // Only once most of what lived is gone, so a steady trickle of deaths never pays for this.
  if (walking > 0 || liveHighWater - live < 4096 || live * 2 > liveHighWater) return;
  liveHighWater = live;
  auto shrink = [](auto& list) {
    if (list.capacity() > 64 && list.size() * 4 < list.capacity()) list.shrink_to_fit();
  };
  shrink(earlyUpdaters);
  shrink(updaters);
  shrink(lateUpdaters);
  shrink(lateWatch);
  shrink(pendingStarts);
  shrink(destroyQueue);
  shrink(routines);
  Tracked::TrimTable();
  PoseStore::Trim();
  Memory::ReturnFreePages();
}

void Scene::NotifyBecameVisible(Object& object) {
  for (std::size_t i = 0; i < object.components.size(); ++i) {
    Component& c = *object.components[i];
    if (c.awake) c.OnBecameVisible();
  }
}

void Scene::NotifyCollision(Object& a, Object& b, Vec3 point, Vec3 relativeVelocity) {
  Handle ha = a.GetHandle(), hb = b.GetHandle();
  auto deliver = [&](Handle self, Handle other, Vec3 rel) {
    auto* o = static_cast<Object*>(Tracked::Resolve(self));
    auto* with = static_cast<Object*>(Tracked::Resolve(other));
    if (!o || !with) return;
    Collision collision{Ref<Object>(with), point, rel};
    for (std::size_t i = 0; i < o->components.size(); ++i) {
      Component& c = *o->components[i];
      if (c.awake && !c.destroyPending) c.OnCollisionEnter(collision);
    }
  };
  deliver(ha, hb, relativeVelocity);
  deliver(hb, ha, -relativeVelocity);
}

void Scene::RunFrame(float realSeconds) {
  SKY_ASSERT(awakeHolds == 0, "a frame runs under an AwakeHold: what was added meanwhile has not come into being");
  Scene* outer = currentScene;
  currentScene = this;

  Time::BeginFrame(realSeconds);
  // 1. Input and web polling.
  for (EngineSystem* s : systems) s->OnBeginFrame(*this);
  // 2. First-frame calls of components that came into being since the last frame.
  RunPendingStarts();
  // 3. Physics steps on game time, with their contact calls.
  physicsTime += Time::DeltaTime();
  const float step = Time::FixedDeltaTime();
  for (int steps = 0; physicsTime >= step; ++steps) {
    if (steps == 8) {  // too far behind: drop the backlog rather than spiral
      physicsTime = 0.0;
      break;
    }
    physicsTime -= step;
    Time::SetInFixedTimeStep(true);
    for (EngineSystem* s : systems) s->OnFixedStep(*this, step);
    Time::SetInFixedTimeStep(false);
  }
  // 4. Every-frame pass, then routines waiting for the next frame, for time or a condition.
  RunUpdates();
  TickRoutines(false);
  FlushDestroys();
  // 5. After-every-frame pass.
  RunLateUpdates();
  FlushDestroys();
  // 6. Rendering and visibility, then routines waiting for the end of the frame.
  for (EngineSystem* s : systems) s->OnRender(*this);
  TickRoutines(true);
  FlushDestroys();
  for (EngineSystem* s : systems) s->OnEndOfFrame(*this);
  // 7. Present; a requested scene change happens between frames.
  for (EngineSystem* s : systems) s->OnPresent(*this);
  if (hasPendingSceneChange) PerformSceneChange();

  currentScene = outer && Alive(outer) ? outer : this;
}

void Scene::RunFrames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) RunFrame(dt);
}

}  // namespace sky
