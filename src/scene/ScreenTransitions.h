#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

namespace sky {

class Object;
class PeriodicCopyPosition;
class RandomCopyPosition;
class ShowInterstitialAds;
class UniverseManager;

// Between the start screen and play: entering a galaxy hides the start vista; going back brings
// it and the roaming camera back, past the "Game Ended" interstitial.
class ScreenTransitions : public Component {
  SKY_COMPONENT(ScreenTransitions)
 public:
  Ref<UniverseManager> universe;
  Ref<Object> vista;
  Ref<RandomCopyPosition> roamer;      // roams the vista on the start screen
  Ref<PeriodicCopyPosition> tracker;   // tracks the focus in a galaxy
  Ref<ShowInterstitialAds> gameEnded;  // shown on the way back

  void Fields(FieldVisitor& v) override;

  void EnterGalaxy();
  void BackToStart();
};

}  // namespace sky
