#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sky {

class Text;

// A dark plate under a text's lines, so a message stays readable over a bright sun: shown
// exactly while the text is shown and not empty, and sized each frame to the lines it covers.
// This object is a sibling drawn before the text.
class TextPlate : public Component {
  SKY_COMPONENT(TextPlate)
 public:
  Ref<Text> text;
  float padding = 12.f;  // canvas units round the lines

  void Fields(FieldVisitor& v) override;
  void LateUpdate() override;
};

}  // namespace sky
