#include "platform/Routine.h"

#include <exception>

#include "platform/Component.h"
#include "platform/DevLog.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace sky {

Routine::promise_type::promise_type() : scene(Scene::Current()) {}

void Routine::promise_type::BindOwner(const Component& c) {
  owner = c.GetHandle();
  hasOwner = true;
  if (Scene* s = c.GetScene()) scene = s;
}

Routine Routine::promise_type::get_return_object() {
  Routine r;
  if (scene) {
    id = scene->nextRoutineId++;
    scene->routines.push_back(RoutineHandle::from_promise(*this));
    r.scene = scene;
    r.id = id;
  }
  return r;
}

void Routine::promise_type::unhandled_exception() {
  // Routines are the game's own code: an escaping exception is a bug, but it must not take the
  // frame loop down with it.
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    DevLog::Write(std::string("Routine ended by an exception: ") + e.what());
  } catch (...) {
    DevLog::Write("Routine ended by an unknown exception");
  }
  killed = true;
}

bool Routine::Done() const {
  if (!scene || !Scene::Alive(scene)) return true;
  for (RoutineHandle h : scene->routines) {
    if (h && h.promise().id == id) return h.done() || h.promise().killed;
  }
  return true;
}

void Routine::Stop() {
  if (!scene || !Scene::Alive(scene)) return;
  for (RoutineHandle h : scene->routines) {
    if (h && h.promise().id == id) h.promise().killed = true;
  }
}

namespace detail {
void WaitBase::Suspend(RoutineHandle h, WaitKind kind, double until) {
  auto& p = h.promise();
  p.wait = kind;
  p.until = until;
  p.suspendFrame = Time::FrameCount();
  if (!p.scene) {
    DevLog::Write("A routine waited with no scene to resume it; it ends here");
    h.destroy();
  }
}
}  // namespace detail

void WaitSeconds::await_suspend(RoutineHandle h) { Suspend(h, WaitKind::GameSeconds, Time::GameTime() + seconds); }

void WaitRealSeconds::await_suspend(RoutineHandle h) {
  Suspend(h, WaitKind::RealSeconds, Time::RealtimeSinceStartup() + seconds);
}

void WaitUntil::await_suspend(RoutineHandle h) {
  h.promise().predicate = std::move(predicate);
  Suspend(h, WaitKind::Until, 0.0);
}

void Scene::KillRoutinesOf(const Component& c) {
  Handle owner = c.GetHandle();
  for (RoutineHandle h : routines)
    if (h && h.promise().hasOwner && h.promise().owner == owner) h.promise().killed = true;
}

void Scene::KillRoutinesBelow(const Object& object) {
  for (RoutineHandle h : routines) {
    if (!h || !h.promise().hasOwner) continue;
    auto* c = static_cast<Component*>(Tracked::Resolve(h.promise().owner));
    if (!c || !c->GetObject() || c->GetObject()->IsChildOf(&object)) h.promise().killed = true;
  }
}

std::size_t Scene::RoutineCount() const {
  std::size_t n = 0;
  for (RoutineHandle h : routines)
    if (h && !h.done() && !h.promise().killed) ++n;
  return n;
}

void Scene::TickRoutines(bool endOfFrame) {
  const std::uint64_t frame = Time::FrameCount();
  const double gameTime = Time::GameTime();
  const double realTime = Time::RealtimeSinceStartup();
  std::size_t n = routines.size();
  bool removed = false;
  for (std::size_t i = 0; i < n; ++i) {
    RoutineHandle h = routines[i];
    if (!h) continue;
    auto& p = h.promise();
    bool ownerGone = false;
    if (p.hasOwner) {
      auto* c = static_cast<Component*>(Tracked::Resolve(p.owner));
      ownerGone = !c || !c->GetObject() || !c->GetObject()->ActiveInHierarchy();
    }
    if (h.done() || p.killed || ownerGone) {
      h.destroy();
      routines[i] = nullptr;
      removed = true;
      continue;
    }
    bool due = false;
    switch (p.wait) {
      case WaitKind::EndOfFrame: due = endOfFrame; break;
      case WaitKind::NextFrame: due = !endOfFrame && frame > p.suspendFrame; break;
      case WaitKind::GameSeconds: due = !endOfFrame && frame > p.suspendFrame && gameTime >= p.until; break;
      case WaitKind::RealSeconds: due = !endOfFrame && frame > p.suspendFrame && realTime >= p.until; break;
      case WaitKind::Until: due = !endOfFrame && frame > p.suspendFrame && (!p.predicate || p.predicate()); break;
      case WaitKind::None: break;
    }
    if (!due) continue;
    p.wait = WaitKind::None;
    p.predicate = nullptr;
    h.resume();
    // The vector may have grown while the routine ran; re-read the slot by index.
    if (h.done() || h.promise().killed) {
      h.destroy();
      routines[i] = nullptr;
      removed = true;
    }
  }
  if (removed) std::erase(routines, nullptr);
}

}  // namespace sky
