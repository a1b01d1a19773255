/*
 * Checks that the built ad placements are wired to the ad facade, the universe and the launch pad.
 * The fixture creates those game objects first, passes them to Build and runs one frame, and the
 * tests then look at AdSystem::instance or use a returned placement.
 */
#include "ads/AdSystem.h"
#include "ads/SelfAdBanner.h"
#include "ads/ShowBannerAds.h"
#include "ads/ShowRewardBasedVideoAds.h"
#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "damage/LaunchPad.h"
#include "damage/RefillReward.h"
#include "platform/Application.h"
#include "platform/Object.h"
#include "scene/AdPlacementsBuilder.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

class AdPlacementsBuilderTest : public test::SceneFixture {
 protected:
  AdPlacementsBuilderTest() {
    // Set before Build so that the placements are made and run as on a desktop; the destructor
    // takes the override away again for later tests.
    Application::SetPlatformForTests(RuntimePlatform::LinuxPlayer);
    universe = scene->CreateObject("Universe")->AddComponent<UniverseManager>();
    start = scene->CreateObject("Start");
    control = scene->CreateObject("Control");
    pad = scene->CreateObject("Pad")->AddComponent<LaunchPad>();
    pad->missileCapacity = 4;
    // One missile of four is left, so a refill to 4 can be told from no refill.
    pad->missilesLeft = 1;
    placements = AdPlacementsBuilder::Build(*scene, SceneSettings{}, {universe, start, control, pad});
    Frames(1);
  }
  ~AdPlacementsBuilderTest() override { Application::SetPlatformForTests(std::nullopt); }

  UniverseManager* universe = nullptr;
  Object* start = nullptr;
  Object* control = nullptr;
  LaunchPad* pad = nullptr;
  AdPlacementsBuilder::Placements placements;
};

TEST_F(AdPlacementsBuilderTest, TheShippedCatalogueGivesEveryHouseAdToTheFacade) {
  // The checks below go through this pointer, so the test stops here if it is null.
  ASSERT_TRUE(AdSystem::instance);
  EXPECT_TRUE(AdSystem::instance->selfAdBanner);
  EXPECT_TRUE(AdSystem::instance->HasHouseInterstitial());
  EXPECT_TRUE(AdSystem::instance->HasHouseRewardBasedVideo());
  EXPECT_TRUE(universe->bannerGamePlaying);
  EXPECT_TRUE(AdSystem::instance->selfAdBanner->IsShowing()) << "the start screen's placement checks at once";
}

TEST_F(AdPlacementsBuilderTest, TheRefillPlacementRefillsAtOnceOnTheDesktop) {
  ASSERT_NE(placements.refill, nullptr);
  placements.refill->Show();
  EXPECT_EQ(pad->missilesLeft, 4) << "the reward refills the launch pad";
}

}  // namespace
}  // namespace sky
