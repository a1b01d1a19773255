#pragma once
#include <cstdint>

#include "platform/Object.h"

namespace sky {

// The component of kind T on an object, as last looked up: kept until components come or go
// anywhere or another object is asked about, for lookups made every frame. A component can only
// die with its object's components changing, so what it holds is never left dangling. A copy of
// its holder looks again.
template <class T>
class CachedComponent {
 public:
  CachedComponent() = default;
  CachedComponent(const CachedComponent&) {}
  CachedComponent& operator=(const CachedComponent&) { return *this; }

  T* Of(const Object* o) const {
    const std::uint64_t now = Object::ComponentChanges();
    if (now != changes || o != object) {
      object = o;
      found = o ? o->GetComponent<T>() : nullptr;
      changes = now;
    }
    return found;
  }

 private:
  mutable const Object* object = nullptr;
  mutable T* found = nullptr;
  mutable std::uint64_t changes = ~std::uint64_t{0};
};

}  // namespace sky
