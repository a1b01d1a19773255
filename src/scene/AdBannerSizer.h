#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

namespace sky {

class SelfAdBanner;

// Keeps the house banner a finger's height in a narrow landscape window, where its share of
// the width alone would make it a thin strip, and has it refit when the window is resized (a
// desktop window changes size without turning).
class AdBannerSizer : public Component {
  SKY_COMPONENT(AdBannerSizer)
 public:
  Ref<SelfAdBanner> banner;
  float minHeight = 40.f;  // pixels, after the banner's margins

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void Update() override;

 private:
  float baseWidthRatio = -1.f;  // the banner's own landscape share, taken at the first frame
  int sizedWidth = 0, sizedHeight = 0;
};

}  // namespace sky
