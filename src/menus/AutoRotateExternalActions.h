#pragma once
#include "menus/AutoRotateAction.h"

namespace sky {

// Fires one of two hooks, bound in the scene, on each orientation change.
class AutoRotateExternalActions : public AutoRotateAction {
  SKY_COMPONENT(AutoRotateExternalActions)
 public:
  Hook<> PortraitOrientation;
  Hook<> LandscapeOrientation;

  void Fields(FieldVisitor& v) override {
    v("PortraitOrientation", PortraitOrientation);
    v("LandscapeOrientation", LandscapeOrientation);
  }
  void PortraitAction() override { PortraitOrientation.Invoke(); }
  void LandscapeAction() override { LandscapeOrientation.Invoke(); }
};

}  // namespace sky
