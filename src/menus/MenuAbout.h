#pragma once
#include <string>

#include "menus/MenuUserInterface.h"
#include "platform/Ref.h"

namespace sky {

class Text;

// Modal about panel: a title, a multi-line text and a closing button.
class MenuAbout : public MenuUserInterface {
  SKY_COMPONENT(MenuAbout)
 public:
  std::string title = "ABOUT";
  std::string buttonText = "OK";
  std::string multilineContent;
  Ref<Text> txtTitle;
  Ref<Text> txtContent;
  Ref<Text> txtButton;
  float originalTimeScale = -1.f;  // saved when shown; negative: none

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void ShowMenu(bool tgt) override;
};

}  // namespace sky
