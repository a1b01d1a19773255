#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace sky {

class Canvas;
class Object;

// The house ads' canvas is drawn over the interface, except the banner must never cover a
// dialog: while one of `dialogs` is shown and none of `fullScreenAds` (an interstitial, a
// rewarded ad, which belong over everything), the canvas goes below the interface, where the
// dialog's shade covers the banner and takes its presses.
class AdLayerOrder : public Component {
  SKY_COMPONENT(AdLayerOrder)
 public:
  Ref<Canvas> ads;
  std::vector<Ref<Object>> dialogs;
  std::vector<Ref<Object>> fullScreenAds;
  int overOrder = 50;    // the ads' sorting order over the interface
  int underOrder = -10;  // and below it

  void Fields(FieldVisitor& v) override;
  // After the frame's menus have changed, before drawing.
  void LateUpdate() override;
};

}  // namespace sky
