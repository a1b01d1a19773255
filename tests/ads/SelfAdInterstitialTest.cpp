/*
 * Steps a house interstitial through frames and checks which picture it displays and when its hook
 * fires. The displayed picture is compared by pointer with the list entries, so an expectation
 * pins both the entry and the orientation. A turn of the screen is Screen::SetSize() followed by
 * one frame, and the pick is looked at only after that frame.
 */
#include "ads/AdFixture.h"
#include "ads/SelfAdInterstitial.h"

namespace sky {
namespace {

class SelfAdInterstitialTest : public test::AdFixture {
 protected:
  SelfAdInterstitialTest() {
    ad = AddInterstitial();
    Frames(1);
  }
  const Texture* Shown() const { return ad->imageHolder->sprite.Get(); }
  const Texture* Portrait(int i) const {
    return ad->interstitialImageList[static_cast<std::size_t>(i)].spritePortrait.Get();
  }
  const Texture* Landscape(int i) const {
    return ad->interstitialImageList[static_cast<std::size_t>(i)].spriteLandscape.Get();
  }
  SelfAdInterstitial* ad = nullptr;
};

TEST_F(SelfAdInterstitialTest, EveryTurnOfTheScreenPicksANewEntryForThatOrientation) {
  EXPECT_FALSE(ad->imageHolder->GetObject()->ActiveSelf()) << "hidden at the first frame";
  ad->Show();
  EXPECT_TRUE(ad->IsShowing());
  EXPECT_EQ(ad->currentIndex, 0);
  // No size has been set yet, so the fixture's starting screen counts as landscape.
  EXPECT_EQ(Shown(), Landscape(0));
  Frames(3);
  EXPECT_EQ(ad->currentIndex, 0) << "no new pick while the orientation holds";

  Screen::SetSize(1080, 1920);
  Frames(1);
  EXPECT_EQ(ad->currentIndex, 1);
  EXPECT_EQ(Shown(), Portrait(1));

  Screen::SetSize(1920, 1080);
  Frames(1);
  EXPECT_EQ(ad->currentIndex, 2);
  EXPECT_EQ(Shown(), Portrait(2)) << "an entry without a landscape picture shows its portrait one";
}

TEST_F(SelfAdInterstitialTest, ShowPicksAgainEvenWithoutATurn) {
  ad->Show();
  // The second call comes with the ad still up and the orientation unchanged, yet it moves the
  // index from 0 to 1.
  ad->Show();
  EXPECT_EQ(ad->currentIndex, 1);
}

TEST_F(SelfAdInterstitialTest, CloseAnnouncesBeforeHiding) {
  ad->Show();
  std::vector<bool> shownAtClose;
  // Storing IsShowing() at each call checks two things at once: a single true means the hook fired
  // once and the ad was still up.
  ad->SelfInterstitial_Closed.Add([&] { shownAtClose.push_back(ad->IsShowing()); });
  ad->btnClose->Press();
  EXPECT_EQ(shownAtClose, std::vector<bool>{true});
  EXPECT_FALSE(ad->IsShowing());
  EXPECT_FALSE(ad->imageHolder->GetObject()->ActiveSelf());
}

TEST_F(SelfAdInterstitialTest, PressingThePictureOpensTheEntryLinkAndStaysUp) {
  ad->Show();
  ad->btnInterstitial->Press();
  Screen::SetSize(1080, 1920);
  Frames(1);
  // The turn moved the pick from entry 0 to entry 1, so the same button now opens i1.
  ad->btnInterstitial->Press();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/i0", "https://example.org/i1"}));
  EXPECT_TRUE(ad->IsShowing());
}

TEST_F(SelfAdInterstitialTest, AnEmptyListLeavesTheScenePicture) {
  Texture* scenePicture = Picture("scene");
  ad->imageHolder->sprite = scenePicture;
  ad->interstitialImageList.clear();
  ad->Show();
  EXPECT_TRUE(ad->IsShowing());
  EXPECT_EQ(Shown(), scenePicture);
}

}  // namespace
}  // namespace sky
