#include <set>

#include "ads/AdFixture.h"
#include "ads/HouseAdRules.h"

namespace sky {
namespace {

using HouseAdRulesTest = test::AdFixture;

TEST_F(HouseAdRulesTest, PortraitFollowsTheScreenSettingThenTheDevice) {
  using S = ScreenOrientation;
  using D = DeviceOrientation;
  struct Row {
    S screen;
    D device;
    bool portrait;
  };
  const Row rows[] = {
      {S::AutoRotation, D::Portrait, true},
      {S::AutoRotation, D::PortraitUpsideDown, true},
      {S::AutoRotation, D::LandscapeLeft, false},
      {S::AutoRotation, D::LandscapeRight, false},
      {S::AutoRotation, D::FaceUp, true},  // lying flat counts as upright
      {S::AutoRotation, D::Unknown, true},
      {S::Portrait, D::LandscapeLeft, true},  // the setting wins over the device
      {S::PortraitUpsideDown, D::LandscapeRight, true},
      {S::LandscapeLeft, D::Portrait, false},
      {S::LandscapeRight, D::Portrait, false},
      {S::LandscapeRight, D::FaceDown, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "screen " << static_cast<int>(r.screen) << " device "
                                      << static_cast<int>(r.device));
    Screen::SetOrientation(r.screen);
    Input::State().SetDeviceOrientation(r.device);
    EXPECT_EQ(HouseAdRules::IsPortrait(), r.portrait);
  }
}

TEST_F(HouseAdRulesTest, ADesktopWindowIsPortraitExactlyWhenTallerThanWide) {
  Screen::SetSize(1920, 1080);
  EXPECT_FALSE(HouseAdRules::IsPortrait());
  Screen::SetSize(1080, 1920);
  EXPECT_TRUE(HouseAdRules::IsPortrait());
}

TEST_F(HouseAdRulesTest, SequentialChoiceStartsAtZeroAndWraps) {
  EXPECT_EQ(HouseAdRules::NextIndex(false, -1, 3), 0);
  EXPECT_EQ(HouseAdRules::NextIndex(false, 0, 3), 1);
  EXPECT_EQ(HouseAdRules::NextIndex(false, 2, 3), 0);
  EXPECT_EQ(HouseAdRules::NextIndex(false, 5, 1), 0);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    int pick = HouseAdRules::NextIndex(true, 0, 3);
    ASSERT_GE(pick, 0);
    ASSERT_LT(pick, 3);
    seen.insert(pick);
  }
  EXPECT_EQ(seen.size(), 3u) << "a random pick reaches every entry, the current one too";
}

TEST_F(HouseAdRulesTest, AnEntryWithoutALinkLeavesAPressWithNothingToOpen) {
  auto* button = scene->CreateObject("button")->AddComponent<Button>();
  HouseAdRules::SetPressLink(button, "https://example.org/a");
  button->Press();
  HouseAdRules::SetPressLink(button, "");
  button->Press();
  HouseAdRules::SetPressLink(button, "https://example.org/b");
  button->Press();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/a", "https://example.org/b"}));
  HouseAdRules::SetPressLink(nullptr, "https://example.org/c");  // no button: nothing to do
}

}  // namespace
}  // namespace sky
