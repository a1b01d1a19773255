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
  // A dialog that goes while shown holds time no longer.
  void OnDestroy() override;

 protected:
  bool holdingTime = false;
  // Modal panels hold game time at 0 while shown, saving the scale they found, and give it back
  // when hidden: the scale as it is then, when something (a picture, an ad) set it meanwhile.
  // One hold a panel at most, so a hide of a hidden panel gives nothing back.
  void HoldTime(float& originalTimeScale);
  void RestoreTime(float originalTimeScale);
  // The show step of the plain modal menus (about, pause): a change of state only, holding time
  // on opening and restoring it on closing.
  void ShowModal(bool tgt, float& originalTimeScale);
};

}  // namespace sky
