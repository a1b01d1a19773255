#include "scene/OrientationLayoutBuilder.h"

#include <algorithm>
#include <string>

#include "hud/BodyLabels.h"
#include "menus/AutoRotateExternalActions.h"
#include "menus/AutoRotateSetTextFont.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"

namespace sky {

namespace {

// No text in portrait under 12 pixels on the smallest phone screen, 480 x 854 (0.445 pixels a unit).
constexpr int PortraitMinFont = 27;

// Every text below `root` at PortraitMinFont at least in portrait, built ones and the body
// labels made at run time alike. A line that grows past a short rect overflows it rather than
// being dropped.
void PortraitTextFloor(Object& root) {
  if (auto* labels = root.GetComponent<BodyLabels>()) {
    Ref<BodyLabels> ref = labels;
    const int landscape = labels->fontSize;
    auto* turn = root.AddComponent<AutoRotateExternalActions>();
    turn->LandscapeOrientation.Add([ref, landscape] {
      if (ref) ref->fontSize = landscape;
    });
    turn->PortraitOrientation.Add([ref, landscape] {
      if (ref) ref->fontSize = std::max(landscape, PortraitMinFont);
    });
  }
  auto* text = root.GetComponent<Text>();
  auto* font = root.GetComponent<AutoRotateSetTextFont>();
  const int portrait = font ? font->portraitFontSettings.fontSize : text ? text->fontSize : PortraitMinFont;
  if (text && portrait < PortraitMinFont) {
    if (!font) {
      font = root.AddComponent<AutoRotateSetTextFont>();
      font->setStyle = font->setColor = false;
      font->landscapeFontSettings.fontSize = text->fontSize;
    }
    font->portraitFontSettings.fontSize = PortraitMinFont;
    if (text->text.find('\n') == std::string::npos) text->verticalOverflow = VerticalWrapMode::Overflow;
  }
  for (const auto& child : root.Children()) PortraitTextFloor(*child);
}

}  // namespace

void OrientationLayoutBuilder::Build(Object& canvas) { PortraitTextFloor(canvas); }

}  // namespace sky
