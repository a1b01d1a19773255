#pragma once
#include "menus/MenuUserInterface.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"

namespace sky {

class Text;

// The start-up panel offering the galaxies; also shows the build's version.
class MenuGalaxySelection : public MenuUserInterface {
  SKY_COMPONENT(MenuGalaxySelection)
 public:
  Ref<Text> txtVersion;

  void Fields(FieldVisitor& v) override { v("txtVersion", txtVersion); }
  void Start() override;
};

}  // namespace sky
