#pragma once
#include <cstddef>

#include "platform/Tracked.h"

namespace sky {

// Untyped part of a Ref, so that field visitors can remap and print any Ref.
class RefBase {
 public:
  Handle GetRefHandle() const { return handle; }
  void SetRefHandle(Handle h) { handle = h; }
  Tracked* Resolve() const { return Tracked::Resolve(handle); }

 protected:
  Handle handle;
};

// A non-owning handle that reads as empty once its target is destroyed.
template <class T>
class Ref : public RefBase {
 public:
  using Target = T;
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) handle = target->GetHandle();
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return static_cast<T*>(Tracked::Resolve(handle)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() { handle = {}; }
};

}  // namespace sky
