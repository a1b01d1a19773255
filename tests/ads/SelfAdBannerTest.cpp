#include <cmath>

#include "ads/AdFixture.h"
#include "ads/SelfAdBanner.h"
#include "platform/DevLog.h"

namespace sky {
namespace {

using SelfAdBannerTest = test::AdFixture;

Vec2 HolderSize(SelfAdBanner* b) {
  auto* rt = b->imageHolder->GetObject()->GetComponent<RectTransform>();
  return {rt->Width(), rt->Height()};
}

TEST(SelfAdBannerFit, ProportionsFitTheBoxLessTheMargins) {
  struct Row {
    const char* name;
    Vec2 box;
    float w, h, mw, mh;
    Vec2 expected;
  };
  const Row rows[] = {
      {"portrait default on 1080x1920", {1069.2f, 384.f}, 640.f, 100.f, 5.f, 5.f, {1059.2f, 162.0625f}},
      {"wider box keeps its height", {1920.f, 162.f}, 640.f, 100.f, 5.f, 5.f, {1026.8f, 157.f}},
      {"a tie keeps the height", {1280.f, 200.f}, 640.f, 100.f, 0.f, 0.f, {1280.f, 200.f}},
      {"margins longer than the lengths are not taken off", {20.f, 10.f}, 2.f, 1.f, 15.f, 20.f, {20.f, 10.f}},
      {"a margin exactly the half width is not taken off", {20.f, 10.f}, 2.f, 1.f, 10.f, 10.f, {20.f, 10.f}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Vec2 fit = SelfAdBanner::FitBoundingBox(r.box, r.w, r.h, r.mw, r.mh);
    EXPECT_NEAR(fit.x, r.expected.x, 1e-3f);
    EXPECT_NEAR(fit.y, r.expected.y, 1e-3f);
  }
}

TEST(SelfAdBannerFit, AHolderOrBoxWithoutAreaKeepsTheHolderSizeAndSaysSo) {
  struct Row {
    const char* name;
    Vec2 box;
    float w, h;
  };
  const Row rows[] = {
      {"holder width 0", {1069.2f, 384.f}, 0.f, 100.f},
      {"holder height 0", {1069.2f, 384.f}, 640.f, 0.f},
      {"box height 0", {1069.2f, 0.f}, 640.f, 100.f},
      {"box width 0", {0.f, 384.f}, 640.f, 100.f},
      {"box not a number", {std::nanf(""), 384.f}, 640.f, 100.f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    DevLog::Clear();
    Vec2 fit = SelfAdBanner::FitBoundingBox(r.box, r.w, r.h, 5.f, 5.f);
    EXPECT_EQ(fit.x, r.w);
    EXPECT_EQ(fit.y, r.h);
    EXPECT_EQ(DevLog::Lines().size(), 1u);
  }
}

TEST_F(SelfAdBannerTest, HolderIsSizedForTheScreenAtTheFirstFrame) {
  struct Row {
    const char* name;
    int w, h;
    float landscapeWidthRatio;
    Vec2 expected;
  };
  const Row rows[] = {
      {"portrait 1080x1920", 1080, 1920, 0.45f, {1059.2f, 162.0625f}},
      {"landscape 1920x1080", 1920, 1080, 0.45f, {854.f, 130.f}},
      {"landscape, a width ratio of 0 spans the screen", 1920, 1080, 0.f, {1026.8f, 157.f}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    scene = std::make_unique<Scene>();
    ads = scene->CreateObject("Ads");
    Screen::SetSize(r.w, r.h);
    SelfAdBanner* b = AddBanner();
    b->landscapeWidthBoundRatio = r.landscapeWidthRatio;
    Frames(1);
    EXPECT_FALSE(b->imageHolder->GetObject()->ActiveSelf()) << "hidden until shown";
    EXPECT_EQ(b->original_imageholder_width, 640.f);
    Vec2 size = HolderSize(b);
    EXPECT_NEAR(size.x, r.expected.x, 1e-3f);
    EXPECT_NEAR(size.y, r.expected.y, 1e-3f);
  }
}

TEST_F(SelfAdBannerTest, RefitsOnlyWhenTheOrientationTurns) {
  Screen::SetSize(1080, 1920);
  SelfAdBanner* b = AddBanner();
  Frames(1);
  b->Show();
  Screen::SetSize(720, 1280);  // still portrait: the holder stays
  Frames(2);
  EXPECT_NEAR(HolderSize(b).x, 1059.2f, 1e-3f);
  Screen::SetSize(1920, 1080);
  Frames(1);
  EXPECT_NEAR(HolderSize(b).x, 854.f, 1e-3f);
  EXPECT_EQ(b->currentOrientation, SelfAdBanner::Orientation::Landscape);
}

TEST_F(SelfAdBannerTest, AHolderLaidOutWithoutWidthKeepsItsSize) {
  SelfAdBanner* b = AddBanner({0.f, 100.f});
  Frames(1);
  Vec2 size = HolderSize(b);
  EXPECT_EQ(size.x, 0.f);
  EXPECT_EQ(size.y, 100.f);
  EXPECT_TRUE(DevLog::Contains("House banner"));
}

TEST_F(SelfAdBannerTest, RotatesInListOrderOnRealTimeWhileTheGameIsPaused) {
  SelfAdBanner* b = AddBanner();
  b->updatePeriod = 1.f;
  Frames(1);
  Time::SetTimeScale(0.f);
  b->Show();
  std::vector<int> picks;
  std::vector<std::string> links;
  for (int f = 0; f < 190; ++f) {  // a little over three periods
    Frames(1);
    if (picks.empty() || picks.back() != b->currentIndex) {
      picks.push_back(b->currentIndex);
      EXPECT_EQ(b->imageHolder->sprite.Get(),
                b->bannerImageList[static_cast<std::size_t>(b->currentIndex)].sprite.Get());
      b->btnBanner->Press();
    }
  }
  EXPECT_EQ(picks, (std::vector<int>{0, 1, 2, 0}));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://play.google.com/store/apps/details?id=product.0",
                                              "https://play.google.com/store/apps/details?id=product.1",
                                              "https://play.google.com/store/apps/details?id=product.2",
                                              "https://play.google.com/store/apps/details?id=product.0"}));
}

TEST_F(SelfAdBannerTest, ShownAgainItPicksANewPictureAtOnce) {
  SelfAdBanner* b = AddBanner();
  Frames(1);
  b->Show();
  Frames(1);
  EXPECT_EQ(b->currentIndex, 0);
  b->Destroy();
  EXPECT_FALSE(b->IsShowing());
  EXPECT_FALSE(b->imageHolder->GetObject()->ActiveSelf());
  Frames(30);
  EXPECT_EQ(b->currentIndex, 0) << "no rotation while hidden";
  b->Show();
  Frames(1);
  EXPECT_EQ(b->currentIndex, 1) << "the first frame after Show() picks, not 20 s later";
}

TEST_F(SelfAdBannerTest, AnEntryWithoutAProductMakesAPressDoNothing) {
  SelfAdBanner* b = AddBanner({640.f, 100.f}, 2);
  b->bannerImageList[1].prodName.clear();
  b->updatePeriod = 0.5f;
  Frames(1);
  b->Show();
  Frames(1);
  b->btnBanner->Press();
  Frames(40);
  ASSERT_EQ(b->currentIndex, 1);
  b->btnBanner->Press();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://play.google.com/store/apps/details?id=product.0"}));
}

TEST_F(SelfAdBannerTest, WithoutAHolderNothingShows) {
  auto* b = ads->AddComponent<SelfAdBanner>();
  b->bannerImageList.push_back({Picture("p"), "x"});
  Frames(1);
  b->Show();
  Frames(2);
  EXPECT_FALSE(b->IsShowing());
  EXPECT_EQ(b->currentIndex, -1);
}

}  // namespace
}  // namespace sky
