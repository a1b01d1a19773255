#pragma once
#include "platform/Component.h"

namespace sky {

// Removes its object once it has no children left: an orbit pivot goes at the end of the frame
// in which its body was destroyed.
class NoChildDestroyer : public Component {
  SKY_COMPONENT(NoChildDestroyer)
 public:
  static constexpr bool kLateUpdateOnlyWhenChildless = true;
  void LateUpdate() override;
};

}  // namespace sky
