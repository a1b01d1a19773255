#include "menus/MenuUserInterface.h"

#include "platform/Object.h"
#include "platform/Time.h"

namespace sky {

void MenuUserInterface::ShowMenu(bool tgt) { GetObject()->SetActive(tgt); }

bool MenuUserInterface::IsShown() const { return GetObject()->ActiveSelf(); }

void MenuUserInterface::OnDestroy() {
  if (!holdingTime) return;
  holdingTime = false;
  Time::Release();
}

void MenuUserInterface::HoldTime(float& originalTimeScale) {
  originalTimeScale = Time::TimeScale();
  if (holdingTime) return;
  holdingTime = true;
  Time::Hold();
}

void MenuUserInterface::RestoreTime(float originalTimeScale) {
  if (!holdingTime) {
    // Not held by this panel (a scene that set the saved value itself): the old way.
    if (originalTimeScale >= 0.f) Time::SetTimeScale(originalTimeScale);
    return;
  }
  holdingTime = false;
  Time::Release();
}

void MenuUserInterface::ShowModal(bool tgt, float& originalTimeScale) {
  if (tgt == IsShown()) return;
  GetObject()->SetActive(tgt);
  if (tgt) {
    HoldTime(originalTimeScale);
  } else {
    RestoreTime(originalTimeScale);
  }
}

}  // namespace sky
