/*
 * Follows the share command from the press to the picture and back: the controller hides the
 * controls, the pause menu and the banner, shows the snapshot overlay, asks for a capture and puts
 * everything back once that capture is announced or has failed. The picture is written in the
 * background, so tests run frames until isProcessingScreenShare drops. Listeners on PhotoTaken
 * look at the menus at the moment of the announcement, and listener counts show whether the
 * restore step removed itself.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ads/AdSystem.h"
#include "ads/SelfAdBanner.h"
#include "ads/ShowBannerAds.h"
#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "hud/TimedMessageController.h"
#include "menus/MenuGameControl.h"
#include "menus/MenuPause.h"
#include "menus/MenuSnapshot.h"
#include "platform/DevLog.h"
#include "platform/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/ShareFixture.h"
#include "support/Paths.h"

namespace sky {
namespace {

// A controller with the three menus the share button arranges, in play: controls shown,
// snapshot overlay and pause menu hidden, game time running.
class ShareButton : public test::ShareFixture {
 protected:
  void SetUp() override {
    um = scene->CreateObject("Universe")->AddComponent<UniverseManager>();
    um->menuGameControl = Menu<MenuGameControl>("Control");
    um->menuPause = Menu<MenuPause>("Pause");
    um->menuSnapshot = Menu<MenuSnapshot>("Snapshot");
    // Only the share component is assigned; the capture component is expected to be found on its
    // object during the first frame.
    um->screenShotShare = share;
    Frames(1);
    // Has to follow the first frame, which puts the menus in their start-screen places and would
    // undo this.
    um->menuGameControl->ShowMenu(true);
    um->menuSnapshot->ShowMenu(false);
    Time::SetTimeScale(1.f);
    // The number of listeners without any share under way; a restore step left behind would raise
    // it.
    baseListeners = capture->PhotoTaken.Count();
  }
  template <class T>
  T* Menu(const char* name) {
    return scene->CreateObject(name)->AddComponent<T>();
  }
  // A snapshot of the three menus, compared as a whole so that one check covers them together.
  struct Menus {
    bool control, snapshot, pause;
    bool operator==(const Menus&) const = default;
  };
  Menus Shown() const {
    return {um->menuGameControl->IsShown(), um->menuSnapshot->IsShown(), um->menuPause->IsShown()};
  }
  // Shares and runs until the restore step has run.
  void ShareAndWait() {
    um->ShareScreen();
    ASSERT_TRUE(FramesUntil([&] { return !um->isProcessingScreenShare; }));
  }

  UniverseManager* um = nullptr;
  std::size_t baseListeners = 0;
};

TEST_F(ShareButton, FindsTheCaptureOnTheShareObject) { EXPECT_EQ(um->captureScreen.Get(), capture); }

TEST_F(ShareButton, PictureHasTheOverlayWithoutControlsAndEverythingComesBack) {
  Menus inPicture{};
  // Added before the share adds its restore step, so it runs first and still sees the menus as
  // they were for the picture.
  capture->PhotoTaken.Add([&] { inPicture = Shown(); });
  ShareAndWait();
  EXPECT_EQ(inPicture, (Menus{false, true, false}));
  EXPECT_EQ(Shown(), (Menus{true, false, false}));
  EXPECT_EQ(Time::TimeScale(), 1.f);
  EXPECT_FALSE(share->sharingInProgress);
  // The share sheet may open some frames after the menus are back, so it is waited for separately.
  ASSERT_TRUE(FramesUntil([&] { return !sheet.requests.empty(); }));
  EXPECT_PRED2(test::SamePath, sheet.requests[0].filePath, CachePng());
}

TEST_F(ShareButton, WithThePauseMenuOpenItComesBackAndTimeStaysStopped) {
  um->ShowMenuPause(true);
  ASSERT_EQ(Time::TimeScale(), 0.f);
  ShareAndWait();
  EXPECT_EQ(Shown(), (Menus{true, false, true}));
  EXPECT_EQ(Time::TimeScale(), 0.f);
  // The pause menu is hidden for the picture and shown again while time stands still. It must not
  // take that 0 for the scale to restore, or the game would stay stopped after closing it.
  um->ShowMenuPause(false);
  EXPECT_EQ(Time::TimeScale(), 1.f) << "resuming still gives the game its time back";
}

TEST_F(ShareButton, TheGamePlayingBannerIsOutOfThePictureAndBackOnlyIfItWasUp) {
  Object* ads = scene->CreateObject("Ads");
  auto* banner = ads->AddComponent<SelfAdBanner>();
  Object* holder = scene->CreateObject("Banner Holder", ads);
  holder->AddComponent<RectTransform>();
  banner->imageHolder = holder->AddComponent<Image>();
  ads->AddComponent<AdSystem>();
  auto* trigger = scene->CreateObject("Game Playing")->AddComponent<ShowBannerAds>();
  trigger->adUnitName = "Game Playing";
  um->bannerGamePlaying = trigger;
  Frames(1);
  // Starts as true so that the check below fails if the listener is never called.
  bool inPicture = true;
  capture->PhotoTaken.Add([&] { inPicture = banner->IsShowing(); });
  for (bool up : {true, false}) {
    SCOPED_TRACE(up ? "banner up" : "banner down");
    if (up) {
      trigger->Resume();
    } else {
      trigger->Pause();
    }
    ASSERT_EQ(banner->IsShowing(), up);
    inPicture = true;
    ShareAndWait();
    EXPECT_FALSE(inPicture);
    EXPECT_EQ(banner->IsShowing(), up);
    // Restoring must not resume a placement that was already paused before the share.
    EXPECT_EQ(trigger->IsPaused(), !up);
  }
}

TEST_F(ShareButton, ASecondPressBeforeThePictureIsIgnored) {
  um->ShareScreen();
  um->ShareScreen();
  // The third press comes a frame later, when the capture is under way but not yet announced.
  Frames(1);
  um->ShareScreen();
  ASSERT_TRUE(FramesUntil([&] { return !um->isProcessingScreenShare; }));
  // Further frames give a wrongly accepted press the time to deliver its picture before the count.
  Frames(3);
  EXPECT_EQ(photos, 1);
  EXPECT_EQ(Sounds().size(), 2u);
}

TEST_F(ShareButton, TwoSharesInARowRestoreOnceEach) {
  um->ShowMenuPause(true);
  ShareAndWait();
  EXPECT_EQ(capture->PhotoTaken.Count(), baseListeners) << "the restore step removed itself";
  // The first share recorded an open pause menu, the second starts with it closed. If the first
  // restore step were still registered, the pause menu would open again.
  um->ShowMenuPause(false);
  // The menus come back before the share as a whole is over, and a press is of use only once the
  // capture is free again.
  ASSERT_TRUE(FramesUntil([&] { return !capture->isSharing; }));
  ShareAndWait();
  EXPECT_EQ(Shown(), (Menus{true, false, false})) << "the first share's record did not run again";
  EXPECT_EQ(Time::TimeScale(), 1.f);
  EXPECT_EQ(capture->PhotoTaken.Count(), baseListeners);
  EXPECT_EQ(capture->CaptureFailed.Count(), 2u) << "the fixture's and the share component's";
}

TEST_F(ShareButton, AFailedPictureRestoresTheGameAndTellsThePlayer) {
  Object* messages = scene->CreateObject("Messages");
  Text* text = scene->CreateObject("Message", messages)->AddComponent<Text>();
  auto* m = messages->AddComponent<TimedMessageController>();
  m->messageText = text;
  capture->timedMessage = m;
  // A plain file now stands where the cache folder's parent would have to be, so the folder cannot
  // be created and the write fails.
  std::ofstream((dir / "blocker").string()) << "x";
  Application::SetTemporaryCachePath((dir / "blocker" / "cache").string());
  DevLog::Clear();
  ShareAndWait();
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(Shown(), (Menus{true, false, false}));
  EXPECT_EQ(Time::TimeScale(), 1.f);
  EXPECT_FALSE(share->sharingInProgress);
  EXPECT_TRUE(DevLog::Contains("could not be written"));
  EXPECT_EQ(text->text, "Screenshot failed: it could not be saved");
  // The button is alive: the next share, with a usable folder, goes through.
  Application::SetTemporaryCachePath((dir / "cache").string());
  ShareAndWait();
  EXPECT_EQ(photos, 1);
}

// F12, then P while the F12 picture is still on its way to the disk: each picture reaches its
// own listeners, and the share's restore waits for the share's own picture.
TEST_F(ShareButton, AnF12PictureStillBeingWrittenIsNotTheShares) {
  // Keeps the first picture unfinished until the second has been requested; otherwise the two
  // would not overlap.
  ScreenCapture::HoldWritesForTests(true);
  share->SetupAndShareScreen();  // what F12 does
  Frames(1);
  const std::uint64_t f12 = capture->LastCapture();
  um->ShareScreen();
  const std::uint64_t p = capture->LastCapture();
  struct Seen {
    std::uint64_t capture;
    std::string file;
    bool controlShown;
  };
  std::vector<Seen> seen;
  // Added after ShareScreen(), so for the share's own picture the restore step runs before this
  // listener, which then finds the controls shown again.
  capture->PhotoTaken.Add([&] { seen.push_back({capture->AnnouncedCapture(), capture->fullPath, Shown().control}); });
  Frames(1);
  ScreenCapture::HoldWritesForTests(false);
  ASSERT_TRUE(FramesUntil([&] { return !um->isProcessingScreenShare; }));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].capture, f12);
  EXPECT_EQ(seen[0].file, CachePng());
  EXPECT_FALSE(seen[0].controlShown) << "the F12 picture must not end the share";
  EXPECT_EQ(seen[1].capture, p);
  // Both pictures carry the same time stamp, and the suffix _2 keeps the second from overwriting
  // the first.
  EXPECT_EQ(seen[1].file, CachePng("20240102134501_2"));
  EXPECT_TRUE(seen[1].controlShown);
  ASSERT_EQ(sheet.requests.size(), 2u);
  EXPECT_EQ(sheet.requests[0].filePath, CachePng());
  EXPECT_EQ(sheet.requests[1].filePath, CachePng("20240102134501_2"));
  EXPECT_EQ(capture->PhotoTaken.Count(), baseListeners + 1) << "only this test's listener is left";
}

// A writer stuck on a stalled disk: at the wait limit the share gives up on its picture and puts
// the menus, the banner and the time back, as after a failed picture.
TEST_F(ShareButton, AStalledPictureRestoresTheGameAtTheWaitLimit) {
  um->menuPause->ShowMenu(true);  // pauses: time scale 0 until the menu closes
  const Menus before = Shown();
  const float timeBefore = Time::TimeScale();
  DevLog::Clear();
  ScreenCapture::HoldWritesForTests(true);
  um->ShareScreen();
  // 19 frames of 0.5 s are 9.5 s, just short of the limit; the next two pass it. The pause menu
  // holds game time at 0, so the wait has to be counted in real time.
  Frames(19, 0.5f);
  EXPECT_TRUE(um->isProcessingScreenShare) << "9.5 s";
  EXPECT_EQ(Shown(), (Menus{false, true, false}));
  Frames(2, 0.5f);
  EXPECT_FALSE(um->isProcessingScreenShare) << "10 s";
  EXPECT_EQ(Shown(), before);
  EXPECT_EQ(Time::TimeScale(), timeBefore);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(photos, 0);
  EXPECT_TRUE(DevLog::Contains("was not written within 10 s; given up"));
  ScreenCapture::HoldWritesForTests(false);
  // Makes sure the delayed write is finished, so that the frames after it meet the late picture.
  ScreenCapture::Flush();
  Frames(2);
  EXPECT_EQ(photos, 0) << "a picture given up on is not announced when it comes";
  EXPECT_TRUE(DevLog::Contains("came after the capture was given up"));
}

TEST_F(ShareButton, MissingShareReferencesMakeItDoNothing) {
  um->screenShotShare = nullptr;
  um->ShareScreen();
  EXPECT_FALSE(um->isProcessingScreenShare);
  // The references are checked before any menu is touched; otherwise the controls would stay
  // hidden with no picture to bring them back.
  EXPECT_EQ(Shown(), (Menus{true, false, false}));
  um->screenShotShare = share;
  um->captureScreen = nullptr;
  um->ShareScreen();
  EXPECT_FALSE(um->isProcessingScreenShare);
  Frames(3);
  EXPECT_EQ(photos, 0);
}

}  // namespace
}  // namespace sky
