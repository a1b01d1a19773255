/*
 * Switches between the start screen and a galaxy by hiding or showing the vista and setting the
 * menus through the UniverseManager; the way back also hands over from the tracker to the roamer.
 * Each reference is tested before use, so an unset one skips just its own step.
 */
#include "scene/ScreenTransitions.h"

#include "ads/ShowInterstitialAds.h"
#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "followers/PeriodicCopyPosition.h"
#include "followers/RandomCopyPosition.h"
#include "platform/Object.h"
#include "platform/SceneOperations.h"

namespace sky {

SKY_OPERATIONS(ScreenTransitions) {
  ops.Add("EnterGalaxy", &ScreenTransitions::EnterGalaxy);
  ops.Add("BackToStart", &ScreenTransitions::BackToStart);
}

void ScreenTransitions::Fields(FieldVisitor& v) {
  v("universe", universe);
  v("vista", vista);
  v("roamer", roamer);
  v("tracker", tracker);
  v("gameEnded", gameEnded);
}

void ScreenTransitions::EnterGalaxy() {
  if (vista) vista->SetActive(false);
  if (UniverseManager* um = universe.Get()) {
    um->ShowMenuGalaxySelection(false);
    um->ShowMenuGameControl(true);
  }
}

void ScreenTransitions::BackToStart() {
  if (UniverseManager* um = universe.Get()) um->SetStartupMenuStatus();
  if (vista) vista->SetActive(true);
  // The tracker is paused and loses its target before the roamer resumes, so the two are not left
  // running together.
  if (PeriodicCopyPosition* t = tracker.Get()) {
    t->Pause();
    t->SetTargetPosition(nullptr);
  }
  if (RandomCopyPosition* r = roamer.Get()) {
    r->Resume();
    r->ForceUpdate();
  }
  if (ShowInterstitialAds* ad = gameEnded.Get()) ad->Show();
}

}  // namespace sky
