#pragma once
#include <cstdint>
#include <vector>
#include <functional>
#include <utility>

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

  Token Add(Listener fn) {
    Token token = nextToken++;
    // While the hook runs, the running list must not move: new listeners wait beside it.
    (depth > 0 ? added : listeners).push_back({token, std::move(fn), false});
    return token;
  }

  void Remove(Token token) {
    for (auto* list : {&listeners, &added}) {
      for (Entry& e : *list) {
        if (e.token == token && !e.removed) {
          e.removed = true;
          ++removedCount;
          Compact();
          return;
        }
      }
    }
  }

  void RemoveAll() {
    for (auto* list : {&listeners, &added}) {
      for (Entry& e : *list) {
        if (!e.removed) ++removedCount;
        e.removed = true;
      }
    }
    Compact();
  }

  std::size_t Count() const { return listeners.size() + added.size() - removedCount; }

  void Invoke(Args... args) {
    ++depth;
    std::size_t n = listeners.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (!listeners[i].removed) listeners[i].fn(args...);
    }
    --depth;
    Compact();
  }

 private:
  struct Entry {
    Token token;
    Listener fn;
    bool removed;
  };

  void Compact() {
    if (depth > 0) return;
    if (removedCount > 0) {
      std::erase_if(listeners, [](const Entry& e) { return e.removed; });
      std::erase_if(added, [](const Entry& e) { return e.removed; });
      removedCount = 0;
    }
    if (!added.empty()) {
      for (Entry& e : added) listeners.push_back(std::move(e));
      added.clear();
    }
  }

  // Empty until the first listener, so a hook nobody listens to costs no heap.
  std::vector<Entry> listeners;
  std::vector<Entry> added;
  Token nextToken = 1;
  std::size_t removedCount = 0;
  int depth = 0;
};

}  // namespace sky
