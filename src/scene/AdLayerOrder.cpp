/*
 * Polls two lists of objects late in each frame and sets the canvas's sorting order from what is
 * active in them.
 */
#include "scene/AdLayerOrder.h"

#include "platform/Object.h"
#include "platform/ui/Canvas.h"

namespace sky {

void AdLayerOrder::Fields(FieldVisitor& v) {
  v("ads", ads);
  v("dialogs", dialogs);
  v("fullScreenAds", fullScreenAds);
  v("overOrder", overOrder);
  v("underOrder", underOrder);
}

void AdLayerOrder::LateUpdate() {
  Canvas* canvas = ads.Get();
  if (!canvas) return;
  bool dialog = false, fullScreen = false;
  // An empty reference counts as not shown.
  for (const Ref<Object>& d : dialogs) dialog |= d && d->ActiveInHierarchy();
  for (const Ref<Object>& a : fullScreenAds) fullScreen |= a && a->ActiveInHierarchy();
  canvas->sortingOrder = dialog && !fullScreen ? underOrder : overOrder;
}

}  // namespace sky
