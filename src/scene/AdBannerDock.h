#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "scene/CompactAware.h"

namespace sky {

class RectTransform;

// Where the house banner sits while the screen this dock belongs to is shown: one house banner
// serves every banner placement, and each screen has its own free spot for it, in portrait and
// in landscape. Anchors are fractions of the screen. Where the screen has no room left (a full
// page of systems on a phone held upright), the banner steps aside rather than cover a widget
// of `keepClearOf`: it is shrunk to nothing until the room is back.
class AdBannerDock : public Component, public CompactAware {
  SKY_COMPONENT(AdBannerDock)
 public:
  Ref<RectTransform> holder;
  Vec2 landscapeAnchor{0.5f, 0.095f};
  Vec2 landscapePivot{0.5f, 0.f};
  Vec2 portraitAnchor{0.5f, 0.095f};
  Vec2 portraitPivot{0.5f, 0.f};
  // In the compact landscape layout of a short window, when set.
  bool compact = false;
  Vec2 compactAnchor{0.5f, 0.095f};
  Vec2 compactPivot{0.5f, 0.f};
  std::vector<Ref<RectTransform>> keepClearOf;

  void Fields(FieldVisitor& v) override;
  void Update() override;
  void CompactOn() override { compact = true; }
  void CompactOff(bool) override { compact = false; }
};

}  // namespace sky
