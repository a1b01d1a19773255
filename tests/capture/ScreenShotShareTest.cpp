/*
 * Exercises the step above the capture: a direct call or an F12 press takes a picture, then passes
 * it on with a dated text and links to the share sheet. The flag sharingInProgress is up from the
 * request until the photo or the failure arrives, and a press in between is ignored. Either
 * outcome sets the time scale to 1, which the capture component by itself leaves at 0. Listed
 * objects and banners are checked both right after the call and inside the photo callback.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include "ads/AdSystem.h"
#include "ads/SelfAdBanner.h"
#include "ads/ShowBannerAds.h"
#include "platform/Input.h"
#include "platform/InputState.h"
#include "platform/KeyCode.h"
#include "platform/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/ShareFixture.h"
#include "support/Paths.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

class ScreenShotShareTest : public test::ShareFixture {
 protected:
  ScreenShotShareTest() { Input::SetState(&input); }
  // Runs before the input member is destroyed, so Input does not keep pointing at it.
  ~ScreenShotShareTest() override { Input::SetState(nullptr); }

  // One frame with F12 held from its start; the input's frame ends after it.
  void FrameWithKey(bool down) {
    input.SetKey(KeyCode::F12, down);
    Frames(1);
    input.EndFrame();
  }
  // Down and up take a frame each, so the next call again begins with the key going from up to
  // down.
  void Press() {
    FrameWithKey(true);
    FrameWithKey(false);
  }

  InputState input;
};

TEST_F(ScreenShotShareTest, ShareTextHasTheDateAnEmptyLineAndTheLinks) {
  struct Case {
    const char* name;
    const char* storeLabel;
    const char* channelLabel;
    const char* channel;
    const char* expected;
  };
  // A link line is the label, one space and the address, so an empty label leaves a leading space.
  // An empty channel address drops its whole line, newline included.
  const Case cases[] = {
      {"with the channel line", "Store:", "Videos:", "https://example.org/videos",
       "2024/01/02-13:45\n\nStore: https://example.org/store\nVideos: https://example.org/videos"},
      {"without a channel: three lines", "Store:", "Videos:", "",
       "2024/01/02-13:45\n\nStore: https://example.org/store"},
      {"empty labels keep their space", "", "", "https://example.org/videos",
       "2024/01/02-13:45\n\n https://example.org/store\n https://example.org/videos"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++n;
    // Emptied so that the wait below ends on this case's request and index 0 belongs to it.
    sheet.requests.clear();
    share->txtGooglePlay = c.storeLabel;
    share->txtYoutubeChannel = c.channelLabel;
    share->URLYoutubeChannel = c.channel;
    share->SetupAndShareScreen();
    ASSERT_TRUE(FramesUntil([&] { return !sheet.requests.empty(); }));
    const ShareRequest& r = sheet.requests[0];
    EXPECT_EQ(r.text, c.expected);
    EXPECT_EQ(r.subject, "My sky");
    EXPECT_EQ(r.chooserTitle, "Share via");
    // All three in the same second: each keeps its own picture.
    EXPECT_PRED2(test::SamePath, r.filePath, n == 1 ? CachePng() : CachePng("20240102134501_" + std::to_string(n)));
    EXPECT_TRUE(fs::exists(r.filePath));
  }
}

TEST_F(ScreenShotShareTest, ScreenShotButtonSharesAndLeavesTheGameRunning) {
  Time::SetTimeScale(0.3f);
  // The frame of the press: the picture cannot be in before the next one.
  FrameWithKey(true);
  EXPECT_TRUE(share->sharingInProgress);
  FrameWithKey(false);
  ASSERT_TRUE(FramesUntil([&] { return photos == 1; }));
  // The flag falls once the picture is in, not when the sheet gets its request, which is awaited
  // separately below.
  EXPECT_FALSE(share->sharingInProgress);
  EXPECT_EQ(Time::TimeScale(), 1.f) << "whatever it was before";
  ASSERT_TRUE(FramesUntil([&] { return !sheet.requests.empty(); }));
  EXPECT_EQ(sheet.requests.size(), 1u);
}

TEST_F(ScreenShotShareTest, ScreenShotButtonIsIgnoredWhileAShareIsInProgress) {
  // Checked in the frame of the press: from the next frame on the writer may already be done.
  FrameWithKey(true);
  ASSERT_TRUE(share->sharingInProgress);
  FrameWithKey(false);
  // The first picture is in, so nothing late can clear the flag set below.
  ASSERT_TRUE(FramesUntil([&] { return photos == 1; }));
  // Held open as a slow writer would: the next press finds the share still under way.
  share->sharingInProgress = true;
  FrameWithKey(true);
  // A capture plays focus and shutter, so a second one would bring the count to 4.
  EXPECT_EQ(Sounds().size(), 2u) << "one capture's two sounds only";
}

TEST_F(ScreenShotShareTest, ListedObjectsAreBackOnWhenThePictureIsTaken) {
  Object* hud = scene->CreateObject("Hud");
  // The null entry checks that a gap in the list is passed over.
  share->sceneObjectList = {hud, nullptr};
  bool onInPicture = false;
  capture->PhotoTaken.Add([&] { onInPicture = hud->ActiveSelf(); });
  share->SetupAndShareScreen();
  EXPECT_TRUE(hud->ActiveSelf());
  ASSERT_TRUE(FramesUntil([&] { return photos == 1; }));
  EXPECT_TRUE(onInPicture);
}

TEST_F(ScreenShotShareTest, ListedBannersComeBackOnlyIfTheyWereUp) {
  Object* ads = scene->CreateObject("Ads");
  auto* banner = ads->AddComponent<SelfAdBanner>();
  Object* holder = scene->CreateObject("Banner Holder", ads);
  holder->AddComponent<RectTransform>();
  banner->imageHolder = holder->AddComponent<Image>();
  ads->AddComponent<AdSystem>();
  auto* trigger = scene->CreateObject("Game Playing")->AddComponent<ShowBannerAds>();
  trigger->adUnitName = "Game Playing";
  trigger->checkPeriod = 1000.f;  // no check of its own during the test
  share->bannerAdList = {nullptr, trigger};
  Frames(1);
  bool inPicture = false;
  capture->PhotoTaken.Add([&] { inPicture = banner->IsShowing(); });
  for (bool up : {true, false}) {
    SCOPED_TRACE(up ? "banner up" : "banner down, not paused");
    if (up) {
      trigger->CheckShowBanner();
    } else {
      trigger->RemoveBanner();
    }
    ASSERT_EQ(banner->IsShowing(), up);
    ASSERT_FALSE(trigger->IsPaused());
    const int before = photos;
    // Starts as the opposite of what is expected, so a callback that never ran fails the check
    // below.
    inPicture = !up;
    share->SetupAndShareScreen();
    EXPECT_EQ(trigger->IsPaused(), !up) << "one that was down stays paused";
    EXPECT_EQ(banner->IsShowing(), up);
    ASSERT_TRUE(FramesUntil([&] { return photos == before + 1; }));
    EXPECT_EQ(inPicture, up);
    // The list holds two entries but one is null and gets no status. The size is still 1 in the
    // second round, so the statuses are replaced and not appended.
    ASSERT_EQ(share->bannerAdOriginalStatus.size(), 1u);
    EXPECT_EQ(share->bannerAdOriginalStatus[0].second, up);
    // Lifts the pause that a banner which was down is left with, so the rounds do not depend on
    // their order.
    trigger->paused = false;
  }
}

TEST_F(ScreenShotShareTest, AFailedPictureFreesTheButtonAndRestartsTime) {
  // A plain file cannot hold a folder, so the cache path beneath it makes the write fail.
  std::ofstream((dir / "blocker").string()) << "x";
  Application::SetTemporaryCachePath((dir / "blocker" / "cache").string());
  Press();
  ASSERT_TRUE(FramesUntil([&] { return failures == 1; }));
  EXPECT_FALSE(share->sharingInProgress);
  EXPECT_EQ(Time::TimeScale(), 1.f);
  EXPECT_TRUE(sheet.requests.empty());
  // With a usable cache again, the second press gets through only because the failure cleared the
  // flag.
  Application::SetTemporaryCachePath((dir / "cache").string());
  Press();
  EXPECT_TRUE(FramesUntil([&] { return !sheet.requests.empty(); })) << "the button works again";
}

}  // namespace
}  // namespace sky
