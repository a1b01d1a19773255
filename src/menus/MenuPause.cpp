#include "menus/MenuPause.h"

#include "platform/Object.h"
#include "platform/SceneOperations.h"
#include "platform/ui/Button.h"

namespace sky {

SKY_OPERATIONS(MenuPause) {
  ops.Add("ShowQRCode01Large", &MenuPause::ShowQRCode01Large);
  ops.Add("ShowQRCode02Large", &MenuPause::ShowQRCode02Large);
}

void MenuPause::Fields(FieldVisitor& v) {
  v("btnQRCode01Large", btnQRCode01Large);
  v("btnQRCode02Large", btnQRCode02Large);
  v("originalTimeScale", originalTimeScale);
}

void MenuPause::Start() {
  if (Restoring()) return;  // a code shown large stays so
  if (btnQRCode01Large) ShowQRCodeLarge(1, false);
  if (btnQRCode02Large) ShowQRCodeLarge(2, false);
}

void MenuPause::ShowMenu(bool tgt) {
  ShowModal(tgt, originalTimeScale);
  // An enlarged code left open would cover the menu the next time it opens.
  if (!tgt) {
    ShowQRCodeLarge(1, false);
    ShowQRCodeLarge(2, false);
  }
}

void MenuPause::ShowQRCodeLarge(int idx, bool tgt) {
  Button* button = idx == 1 ? btnQRCode01Large.Get() : idx == 2 ? btnQRCode02Large.Get() : nullptr;
  if (button) button->GetObject()->SetActive(tgt);
}

}  // namespace sky
