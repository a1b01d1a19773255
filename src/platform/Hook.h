#pragma once
#include <cstdint>
#include <deque>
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
    listeners.push_back({token, std::move(fn), false});
    return token;
  }

  void Remove(Token token) {
    for (Entry& e : listeners) {
      if (e.token == token && !e.removed) {
        e.removed = true;
        ++removedCount;
        break;
      }
    }
    Compact();
  }

  void RemoveAll() {
    for (Entry& e : listeners) {
      if (!e.removed) ++removedCount;
      e.removed = true;
    }
    Compact();
  }

  std::size_t Count() const { return listeners.size() - removedCount; }

  void Invoke(Args... args) {
    ++depth;
    // A deque keeps running entries in place while listeners append new ones.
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
    if (depth > 0 || removedCount == 0) return;
    std::erase_if(listeners, [](const Entry& e) { return e.removed; });
    removedCount = 0;
  }

  std::deque<Entry> listeners;
  Token nextToken = 1;
  std::size_t removedCount = 0;
  int depth = 0;
};

}  // namespace sky
