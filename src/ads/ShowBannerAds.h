#pragma once
#include <string>

#include "platform/Component.h"

namespace sky {

// Keeps a banner placement up: checks on real time whether the banner shows and asks the ad
// facade for it when it does not, renews a showing banner after renewPeriod, and can be paused.
class ShowBannerAds : public Component {
  SKY_COMPONENT(ShowBannerAds)
 public:
  std::string adUnitName = "Level Transit";
  float checkPeriod = 2.f;  // real seconds between show checks (absolute value)
  float renewPeriod = 0.f;  // above 0: real seconds after which a showing banner is renewed
  bool pauseOnStart = false;
  bool checkOnStart = false;
  bool forcedDirect = false;  // direct ad-unit mode: no such unit is served
  std::string adUnitIDDirect;
  bool paused = false;      // no checks and no requests while set
  float bannerTimer = 0.f;  // real seconds to the next show check
  float renewTimer = 0.f;   // real seconds to the next renewal

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Pausing takes the banner down; resuming asks for it at once.
  void Pause();
  void Resume();
  bool IsPaused() const { return paused; }
  void SetAdUnitName(const std::string& nm) { adUnitName = nm; }
  const std::string& GetAdUnitName() const { return adUnitName; }
  void ForceDirectBanner(bool tgt) { forcedDirect = tgt; }
  bool IsForcedDirect() const { return forcedDirect; }
  void SetDirectAdUnitID(const std::string& id) { adUnitIDDirect = id; }
  const std::string& GetDirectAdUnitID() const { return adUnitIDDirect; }
  void CheckShowBanner();
  bool IsBannerShowing() const;
  void RemoveBanner();
  void ForcedBanner(const std::string& adID);
};

}  // namespace sky
