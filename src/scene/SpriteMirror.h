#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

namespace sky {

class Image;

// Shows the picture of another image: a modal ad's holder covers the screen invisibly (so no
// press reaches what lies behind it) while this image shows its picture in a smaller frame.
class SpriteMirror : public Component {
  SKY_COMPONENT(SpriteMirror)
 public:
  Ref<Image> source;

  void Fields(FieldVisitor& v) override;
  void LateUpdate() override;
};

}  // namespace sky
