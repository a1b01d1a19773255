#pragma once
#include "menus/AutoRotateAction.h"
#include "platform/Math.h"

namespace sky {

// Draws its object at one scale in portrait and at another in landscape: a widget whose rows
// must reach thumb size upright without a layout of their own.
class AutoRotateSetScale : public AutoRotateAction {
  SKY_COMPONENT(AutoRotateSetScale)
 public:
  Vec3 portraitScale{1.f, 1.f, 1.f};
  Vec3 landscapeScale{1.f, 1.f, 1.f};

  void Fields(FieldVisitor& v) override;
  void PortraitAction() override;
  void LandscapeAction() override;
};

}  // namespace sky
