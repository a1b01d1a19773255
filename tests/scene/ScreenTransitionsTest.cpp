/*
 * Drives ScreenTransitions between the start screen and a galaxy, and checks which menus and
 * camera followers are on after each move. The fixture wires one instance to everything it steers;
 * the tests call EnterGalaxy and BackToStart directly and read the result from those objects. The
 * way back also passes through the ad placement, whose completion event is counted in adsOver.
 */
#include <gtest/gtest.h>

#include "ads/ShowInterstitialAds.h"
#include "core/GalaxyManager.h"  // UniverseManager.h needs it complete
#include "core/UniverseManager.h"
#include "followers/PeriodicCopyPosition.h"
#include "followers/RandomCopyPosition.h"
#include "menus/MenuGalaxySelection.h"
#include "menus/MenuGameControl.h"
#include "platform/Object.h"
#include "scene/ScreenTransitions.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

class ScreenTransitionsTest : public test::SceneFixture {
 protected:
  ScreenTransitionsTest() {
    um = scene->CreateObject("Universe")->AddComponent<UniverseManager>();
    start = scene->CreateObject("Start")->AddComponent<MenuGalaxySelection>();
    play = scene->CreateObject("Play")->AddComponent<MenuGameControl>();
    um->menuGalaxySelection = start;
    um->menuGameControl = play;
    vista = scene->CreateObject("Vista");
    Object* camera = scene->CreateObject("Camera Anchor");
    roamer = camera->AddComponent<RandomCopyPosition>();
    tracker = camera->AddComponent<PeriodicCopyPosition>();
    ad = scene->CreateObject("Ad Placements")->AddComponent<ShowInterstitialAds>();
    // Counting, rather than setting a flag, would show a completion that is raised twice.
    ad->InterstitialAds_Completed.Add([this] { ++adsOver; });
    screens = um->GetObject()->AddComponent<ScreenTransitions>();
    screens->universe = um;
    screens->vista = vista;
    screens->roamer = roamer;
    screens->tracker = tracker;
    screens->gameEnded = ad;
    // The frame runs only after all the references above are set.
    Frames(1);
  }
  UniverseManager* um = nullptr;
  MenuGalaxySelection* start = nullptr;
  MenuGameControl* play = nullptr;
  Object* vista = nullptr;
  RandomCopyPosition* roamer = nullptr;
  PeriodicCopyPosition* tracker = nullptr;
  ShowInterstitialAds* ad = nullptr;
  ScreenTransitions* screens = nullptr;
  int adsOver = 0;
};

TEST_F(ScreenTransitionsTest, IntoAGalaxyAndBackPastTheInterstitial) {
  screens->EnterGalaxy();
  EXPECT_FALSE(vista->ActiveSelf());
  EXPECT_FALSE(start->IsShown());
  EXPECT_TRUE(play->IsShown());
  EXPECT_EQ(adsOver, 0);

  // The followers are put in the opposite of the state expected after the return, so the checks
  // below pass only if BackToStart changes them.
  tracker->Resume();
  tracker->SetTargetPosition(vista);
  roamer->Pause();
  screens->BackToStart();
  EXPECT_TRUE(vista->ActiveSelf());
  EXPECT_TRUE(start->IsShown());
  EXPECT_FALSE(play->IsShown());
  EXPECT_EQ(adsOver, 1) << "no ad can show here: the placement completes at once";
  // The tracker stops and lets go of the focus; the roamer roams the vista again.
  EXPECT_TRUE(tracker->paused);
  EXPECT_EQ(tracker->targetPosition.Get(), nullptr);
  EXPECT_FALSE(roamer->paused);
}

// Every collaborator may be missing; each step that needs one is skipped.
TEST_F(ScreenTransitionsTest, EmptyReferencesAreSkipped) {
  auto* bare = scene->CreateObject("Bare")->AddComponent<ScreenTransitions>();
  bare->EnterGalaxy();
  bare->BackToStart();
  // The fixture's own menu and vista keep their state, since the bare component was given no
  // pointer to them.
  EXPECT_TRUE(start->IsShown());
  EXPECT_TRUE(vista->ActiveSelf());
  EXPECT_EQ(adsOver, 0);
}

}  // namespace
}  // namespace sky
