#pragma once
#include "platform/Component.h"

namespace sky {

// Base of every menu: a panel shown or hidden through its object's own active flag.
class MenuUserInterface : public Component {
  SKY_COMPONENT(MenuUserInterface)
 public:
  virtual void ShowMenu(bool tgt);
  // The panel's own flag, not its parents'.
  bool IsShown() const;

 protected:
  // Modal panels hold game time at 0 while shown and put back what they saved when hidden;
  // a negative saved value means nothing was saved.
  static void HoldTime(float& originalTimeScale);
  static void RestoreTime(float originalTimeScale);
  // The show step of the plain modal menus (about, pause): a change of state only, holding time
  // on opening and restoring it on closing.
  void ShowModal(bool tgt, float& originalTimeScale);
};

}  // namespace sky
