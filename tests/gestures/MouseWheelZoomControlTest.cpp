#include <limits>

#include "gestures/MouseWheelZoomControl.h"
#include "support/GestureFixture.h"

namespace sky {
namespace {

class WheelTest : public test::GestureFixture {
 protected:
  WheelTest() {
    wheel = scene->CreateObject("Wheel")->AddComponent<MouseWheelZoomControl>();
    wheel->stepPerNotch = -2.f;
    wheel->WheelZoomed.Add([this](float v) { seen.push_back(v); });
    input.SetMousePosition({600, 1000});
    Frames(1);
  }
  MouseWheelZoomControl* wheel = nullptr;
  std::vector<float> seen;
};

TEST_F(WheelTest, NotchesOfAFrameAddUpToOneStepEach) {
  input.AddMouseScroll({0, 1});
  input.AddMouseScroll({0, 2});
  Frames(1);
  Frames(1);                         // the wheel stood still
  input.AddMouseScroll({0, -0.5f});  // a smooth wheel's part of a notch
  Frames(1);
  EXPECT_EQ(seen, (std::vector<float>{-6.f, 1.f}));
}

TEST_F(WheelTest, NothingOverAWidgetWhilePausedOrForABogusValue) {
  input.SetMousePosition(kOnPanel);
  input.AddMouseScroll({0, 1});
  Frames(1);
  input.SetMousePosition({600, 1000});
  wheel->Pause();
  input.AddMouseScroll({0, 1});
  Frames(1);
  wheel->Resume();
  input.AddMouseScroll({0, std::numeric_limits<float>::infinity()});
  Frames(1);
  EXPECT_TRUE(seen.empty());
  input.AddMouseScroll({0, 1});
  Frames(1);
  EXPECT_EQ(seen, (std::vector<float>{-2.f}));
}

}  // namespace
}  // namespace sky
