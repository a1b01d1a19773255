#pragma once
#include "menus/AutoRotateAction.h"
#include "platform/Math.h"

namespace sky {

class RectTransform;

// Swaps its object's rect layout between a portrait and a landscape setting.
class AutoRotateSetRectTransform : public AutoRotateAction {
  SKY_COMPONENT(AutoRotateSetRectTransform)
 public:
  struct RectTransformSettings {
    Vec2 anchoredPosition{0.f, 0.f};
    // Applied after the 2-D position, so its x and y win: keep the two in step.
    Vec3 anchoredPosition3D{0.f, 0.f, 0.f};
    Vec2 offsetMin{0.f, 0.f};
    Vec2 offsetMax{0.f, 0.f};
    Vec2 anchorMin{0.f, 0.f};
    Vec2 anchorMax{1.f, 1.f};
    Vec2 pivot{0.5f, 0.5f};
    void Fields(FieldVisitor& v);
    // The settings that reproduce `rect` as it stands.
    static RectTransformSettings Of(RectTransform& rect);
  };

  RectTransformSettings portraitRectXform;
  RectTransformSettings landscapeRectXform;
  bool setPosition = true;
  bool setOffset = true;
  bool setAnchor = true;
  bool setPivot = true;
  Ref<RectTransform> rectXform;  // looked up on the own object at the first frame

  void Fields(FieldVisitor& v) override;
  void PortraitAction() override { SetRectTransform(portraitRectXform); }
  void LandscapeAction() override { SetRectTransform(landscapeRectXform); }
  void SetRectTransform(const RectTransformSettings& settings);

 protected:
  void FindTarget() override;
};

}  // namespace sky
