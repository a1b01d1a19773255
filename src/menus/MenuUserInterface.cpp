#include "menus/MenuUserInterface.h"

#include "platform/Object.h"
#include "platform/Time.h"

namespace sky {

void MenuUserInterface::ShowMenu(bool tgt) { GetObject()->SetActive(tgt); }

bool MenuUserInterface::IsShown() const { return GetObject()->ActiveSelf(); }

void MenuUserInterface::HoldTime(float& originalTimeScale) {
  originalTimeScale = Time::TimeScale();
  Time::SetTimeScale(0.f);
}

void MenuUserInterface::RestoreTime(float originalTimeScale) {
  if (originalTimeScale >= 0.f) Time::SetTimeScale(originalTimeScale);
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
