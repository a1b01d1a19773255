#pragma once
#include "menus/AutoRotateSetRectTransform.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "scene/CompactAware.h"

namespace sky {

class RectTransform;
class Text;

// A widget's place and text size in the compact layout, and the landscape ones it puts back on
// leaving it. A widget that turns with the screen keeps its portrait place and size on a turn
// upright. The scene file's widgets make it from their `compact` and `compactFontSize`.
class CompactPlace : public Component, public CompactAware {
  SKY_COMPONENT(CompactPlace)
 public:
  using Settings = AutoRotateSetRectTransform::RectTransformSettings;

  bool placed = false;  // the rect takes `compact` and `landscape`
  Settings compact, landscape;
  bool sized = true;  // false: the size stays the widget's own business
  int fontSize = 0;   // 0: the text keeps its size
  int landscapeFontSize = 0;

  void Fields(FieldVisitor& v) override;
  void CompactOn() override;
  void CompactOff(bool portrait) override;
};

}  // namespace sky
