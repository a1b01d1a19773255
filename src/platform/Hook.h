#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Math.h"

namespace sky {

// An event hook: listeners run in the order they were added. A listener may add or remove
// listeners while the hook runs; those added run from the next invocation on.
template <class... Args>
class Hook {
 public:
  using Token = std::uint64_t;
  using Listener = std::function<void(Args...)>;

  Hook() = default;
  // Listeners capture the objects they serve; a copied template must not call into the original,
  // so a copy starts without listeners.
  Hook(const Hook&) {}
  Hook& operator=(const Hook&) { return *this; }

  // A listener's token held by the component it serves; a copy (a template clone) starts
  // without the original's listener, for the same reason as the hook's own copy.
  struct Slot {
    Token token = 0;
    bool added = false;
    Slot() = default;
    Slot(const Slot&) {}
    Slot& operator=(const Slot&) { return *this; }
  };

  Token Add(Listener fn) {
    if (!state) state = std::make_unique<State>();
    State& s = *state;
    Token token = s.nextToken++;
    // While the hook runs, the running list must not move: new listeners wait beside it.
    (s.depth > 0 ? s.added : s.listeners).push_back({token, std::move(fn), false});
    return token;
  }

  void Remove(Token token) {
    if (!state) return;
    for (auto* list : {&state->listeners, &state->added}) {
      for (Entry& e : *list) {
        if (e.token == token && !e.removed) {
          e.removed = true;
          ++state->removedCount;
          Compact();
          return;
        }
      }
    }
  }

  void RemoveAll() {
    if (!state) return;
    for (auto* list : {&state->listeners, &state->added}) {
      for (Entry& e : *list) {
        if (!e.removed) ++state->removedCount;
        e.removed = true;
      }
    }
    Compact();
  }

  std::size_t Count() const { return state ? state->listeners.size() + state->added.size() - state->removedCount : 0; }

  void Invoke(Args... args) {
    if (!state) return;
    State& s = *state;
    ++s.depth;
    std::size_t n = s.listeners.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (!s.listeners[i].removed) s.listeners[i].fn(args...);
    }
    --s.depth;
    Compact();
  }

 private:
  struct Entry {
    Token token;
    Listener fn;
    bool removed;
  };
  struct State {
    std::vector<Entry> listeners;
    std::vector<Entry> added;
    Token nextToken = 1;
    std::size_t removedCount = 0;
    int depth = 0;
  };

  void Compact() {
    State& s = *state;
    if (s.depth > 0) return;
    if (s.removedCount > 0) {
      std::erase_if(s.listeners, [](const Entry& e) { return e.removed; });
      std::erase_if(s.added, [](const Entry& e) { return e.removed; });
      s.removedCount = 0;
    }
    if (!s.added.empty()) {
      for (Entry& e : s.added) s.listeners.push_back(std::move(e));
      s.added.clear();
    }
  }

  // Made on the first listener: most hooks never get one, and those cost a pointer.
  std::unique_ptr<State> state;
};

}  // namespace sky
