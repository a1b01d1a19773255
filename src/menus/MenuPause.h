#pragma once
#include "menus/MenuUserInterface.h"
#include "platform/Ref.h"

namespace sky {

class Button;

// Modal pause panel with two small code images, each of which can be shown enlarged.
class MenuPause : public MenuUserInterface {
  SKY_COMPONENT(MenuPause)
 public:
  Ref<Button> btnQRCode01Large;    // enlarged first code image; hidden at start
  Ref<Button> btnQRCode02Large;    // enlarged second code image; hidden at start
  float originalTimeScale = -1.f;  // saved when shown; negative: none

  void Fields(FieldVisitor& v) override;
  void Start() override;
  // Hiding also shrinks both enlarged codes.
  void ShowMenu(bool tgt) override;

  void ShowQRCode01Large(bool tgt) { ShowQRCodeLarge(1, tgt); }
  void ShowQRCode02Large(bool tgt) { ShowQRCodeLarge(2, tgt); }
  // idx 1 or 2; any other index changes nothing.
  void ShowQRCodeLarge(int idx, bool tgt);
};

}  // namespace sky
