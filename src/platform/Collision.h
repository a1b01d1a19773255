#pragma once
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sky {

class Object;

// What a component learns when a contact starts.
struct Collision {
  Ref<Object> other;  // the other object of the contact (its tag says what it is)
  Vec3 point{0.f};    // world point of first contact
  Vec3 relativeVelocity{0.f};
};

}  // namespace sky
