#pragma once
#include "menus/AutoRotateAction.h"
#include "platform/Math.h"
#include "platform/ui/TextLayout.h"

namespace sky {

class Text;

// Swaps its object's text size, style and colour between a portrait and a landscape setting.
class AutoRotateSetTextFont : public AutoRotateAction {
  SKY_COMPONENT(AutoRotateSetTextFont)
 public:
  struct FontSettings {
    int fontSize = 24;  // canvas units
    FontStyle fontStyle = FontStyle::Normal;
    Vec4 fontColor{0.f, 0.f, 0.f, 1.f};
    void Fields(FieldVisitor& v);
  };

  FontSettings portraitFontSettings;
  FontSettings landscapeFontSettings;
  bool setSize = true;
  bool setStyle = true;
  bool setColor = true;
  Ref<Text> textObject;  // looked up on the own object at the first frame

  void Fields(FieldVisitor& v) override;
  void PortraitAction() override { SetRectTransform(portraitFontSettings); }
  void LandscapeAction() override { SetRectTransform(landscapeFontSettings); }
  // Applies a font setting (the name is the one the scene binds).
  void SetRectTransform(const FontSettings& settings);

 protected:
  void FindTarget() override;
};

}  // namespace sky
