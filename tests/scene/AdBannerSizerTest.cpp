#include "ads/AdFixture.h"
#include "scene/AdBannerSizer.h"

namespace sky {
namespace {

using AdBannerSizerTest = test::AdFixture;

// The house banner of the main scene: a 640 x 100 holder that takes 0.32 of a landscape width.
TEST_F(AdBannerSizerTest, ANarrowWindowKeepsTheBannerAFingerTallAndAResizeRefitsIt) {
  Screen::SetSize(1280, 720);
  SelfAdBanner* b = AddBanner();
  b->landscapeWidthBoundRatio = 0.32f;
  ads->AddComponent<AdBannerSizer>()->banner = b;
  Frames(1);
  b->Show();
  const struct {
    int w, h;
    Vec2 holder;  // pixels, margins off
  } sizes[] = {
      {1280, 720, {399.6f, 59.f}},   // its own share: tall enough
      {640, 480, {278.f, 40.f}},     // the share grows to 288 pixels
      {800, 800, {278.f, 40.f}},     // resized without a turn
      {1920, 1080, {604.4f, 91.f}},  // back to its own share
      {1080, 1920, {1059.2f, 162.0625f}},  // portrait keeps its own rule
  };
  for (const auto& s : sizes) {
    SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
    Screen::SetSize(s.w, s.h);
    Frames(2);
    auto* rt = b->imageHolder->GetObject()->GetComponent<RectTransform>();
    EXPECT_NEAR(rt->Width(), s.holder.x, 1e-2f);
    EXPECT_NEAR(rt->Height(), s.holder.y, 1e-2f);
  }
}

}  // namespace
}  // namespace sky
