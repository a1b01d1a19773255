/*
 * Applies one of two stored font settings to the Text on its own object. FindTarget looks the text
 * up before the first Action, and each reaction then writes the properties whose flags are set.
 */
#include "menus/AutoRotateSetTextFont.h"

#include "platform/Object.h"
#include "platform/ui/Text.h"

namespace sky {

void AutoRotateSetTextFont::FontSettings::Fields(FieldVisitor& v) {
  v("fontSize", fontSize);
  v("fontStyle", fontStyle);
  v("fontColor", fontColor);
}

void AutoRotateSetTextFont::Fields(FieldVisitor& v) {
  v("portraitFontSettings", portraitFontSettings);
  v("landscapeFontSettings", landscapeFontSettings);
  v("setSize", setSize);
  v("setStyle", setStyle);
  v("setColor", setColor);
  v("textObject", textObject);
}

void AutoRotateSetTextFont::FindTarget() { textObject = GetObject() ? GetObject()->GetComponent<Text>() : nullptr; }

void AutoRotateSetTextFont::SetRectTransform(const FontSettings& settings) {
  Text* text = textObject.Get();
  if (!text) return;
  // A flag that is off leaves the text's present value alone in both orientations.
  if (setSize) text->fontSize = settings.fontSize;
  if (setStyle) text->fontStyle = settings.fontStyle;
  if (setColor) text->color = settings.fontColor;
}

}  // namespace sky
