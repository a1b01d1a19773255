#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "platform/Tracked.h"

namespace sky {

class Component;
class Scene;

enum class WaitKind : std::uint8_t { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until };

// A timed routine: a coroutine that runs at once up to its first wait when it is called, then
// resumes at frame boundaries. A member function of a component that returns Routine belongs to
// that component and ends when the component's object is deactivated or destroyed.
// The scene owns the coroutine frame; this value is only a handle to stop or query it.
class Routine {
 public:
  struct promise_type {
    promise_type();
    template <class First, class... Rest>
    explicit promise_type(First& first, Rest&...) : promise_type() {
      if constexpr (std::is_base_of_v<Component, std::remove_cvref_t<First>>) BindOwner(first);
    }
    Routine get_return_object();
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    void BindOwner(const Component& c);

    Scene* scene = nullptr;
    std::uint64_t id = 0;
    Handle owner;
    bool hasOwner = false;
    bool killed = false;
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    std::uint64_t suspendFrame = 0;
    std::function<bool()> predicate;
  };

  Routine() = default;
  // True once the routine has finished or was stopped.
  bool Done() const;
  void Stop();

 private:
  friend struct promise_type;
  Scene* scene = nullptr;
  std::uint64_t id = 0;
};

using RoutineHandle = std::coroutine_handle<Routine::promise_type>;

namespace detail {
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
  void Suspend(RoutineHandle h, WaitKind kind, double until);
};
}  // namespace detail

// Game seconds: frozen while the time scale is 0.
struct WaitSeconds : detail::WaitBase {
  float seconds;
  explicit WaitSeconds(float s) : seconds(s) {}
  void await_suspend(RoutineHandle h);
};
// Real seconds: run on while the game is paused.
struct WaitRealSeconds : detail::WaitBase {
  float seconds;
  explicit WaitRealSeconds(float s) : seconds(s) {}
  void await_suspend(RoutineHandle h);
};
// The routine point of the next frame (after the every-frame pass).
struct NextFrame : detail::WaitBase {
  void await_suspend(RoutineHandle h) { Suspend(h, WaitKind::NextFrame, 0.0); }
};
// The end of this frame, after rendering (screen capture reads the finished frame there).
struct WaitEndOfFrame : detail::WaitBase {
  void await_suspend(RoutineHandle h) { Suspend(h, WaitKind::EndOfFrame, 0.0); }
};
// Checked at every routine point from the next frame on.
// GCC 12 may destroy a co_await temporary twice: both paths leave the predicate empty so the
// second destruction has nothing to free. Captures with destructors (shared_ptr) are still unsafe
// in a temporary; build a named WaitUntil first for those.
struct WaitUntil : detail::WaitBase {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() {
    bool ready = predicate && predicate();
    if (ready) predicate = nullptr;
    return ready;
  }
  void await_suspend(RoutineHandle h);
};

}  // namespace sky
