#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Hook.h"

namespace sky {

// An interstitial placement: Show() puts the interstitial up and InterstitialAds_Completed fires
// once it is closed, or at once when none can be shown.
class ShowInterstitialAds : public Component {
  SKY_COMPONENT(ShowInterstitialAds)
 public:
  std::string adUnitName = "Game Ended";
  bool forcedLoadOnStart = false;
  bool forcedLoadWhenVisible = true;
  Hook<> InterstitialAds_Completed;  // once per Show()
  bool paused = false;               // Show() completes at once while set

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void OnBecameVisible() override;
  void OnDestroy() override;

  void Show();
  void ReloadInsterstitial();
  void Pause() { paused = true; }
  void Resume() { paused = false; }
  bool IsPaused() const { return paused; }
  void SetAdUnitName(const std::string& nm) { adUnitName = nm; }
  const std::string& GetAdUnitName() const { return adUnitName; }
  // Ends the wait of one Show(): its listener leaves the facade's close hook.
  void CompletionAction(Hook<>::Token token);
  bool IsWaiting() const { return !closedTokens.empty(); }

 private:
  std::vector<Hook<>::Token> closedTokens;  // one listener on the facade's close hook per waiting Show()
};

}  // namespace sky
