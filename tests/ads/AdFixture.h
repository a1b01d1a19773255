#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ads/AdSystem.h"
#include "ads/SelfAdBanner.h"
#include "ads/SelfAdInterstitial.h"
#include "ads/SelfAdRewardBasedVideo.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/Screen.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace sky::test {

// A scene with an ad object carrying the house ads, each with its holder, buttons and texts, and
// a recorder for opened links. The facade itself is added by AddFacade.
class AdFixture : public SceneFixture {
 protected:
  AdFixture() {
    Screen::Reset();
    Screen::SetSize(1920, 1080);
    Input::State().SetDeviceOrientation(std::nullopt);
    Application::SetPlatformForTests(RuntimePlatform::Android);
    Application::SetInternetReachabilityForTests(NetworkReachability::ReachableViaLocalAreaNetwork);
    Application::SetUrlOpener([this](std::string_view url) {
      opened.emplace_back(url);
      return true;
    });
    ads = scene->CreateObject("Ads");
  }
  ~AdFixture() override {
    Application::SetUrlOpener(nullptr);
    Application::SetPlatformForTests(std::nullopt);
    Application::SetInternetReachabilityForTests(std::nullopt);
    Input::State().SetDeviceOrientation(std::nullopt);
    Screen::Reset();
    Time::SetTimeScale(1.f);
  }

  Texture* Picture(const std::string& name) {
    textures.push_back(std::make_unique<Texture>(name, 4, 4));
    return textures.back().get();
  }
  Object* Widget(const std::string& name, Object* parent, Vec2 size = {100.f, 100.f}) {
    Object* o = scene->CreateObject(name, parent);
    o->AddComponent<RectTransform>()->sizeDelta = size;
    return o;
  }
  Image* Holder(const std::string& name, Vec2 size = {640.f, 100.f}) {
    return Widget(name, ads, size)->AddComponent<Image>();
  }

  SelfAdBanner* AddBanner(Vec2 holderSize = {640.f, 100.f}, int entries = 3, bool randomized = false) {
    auto* b = ads->AddComponent<SelfAdBanner>();
    b->imageHolder = Holder("Banner Holder", holderSize);
    b->btnBanner = b->imageHolder->GetObject()->AddComponent<Button>();
    b->randomized = randomized;
    for (int i = 0; i < entries; ++i)
      b->bannerImageList.push_back({Picture("banner " + std::to_string(i)), "product." + std::to_string(i)});
    return b;
  }
  SelfAdInterstitial* AddInterstitial(int entries = 3) {
    auto* s = ads->AddComponent<SelfAdInterstitial>();
    s->imageHolder = Holder("Interstitial Holder");
    s->btnInterstitial = s->imageHolder->GetObject()->AddComponent<Button>();
    s->btnClose = Widget("Interstitial Close", s->imageHolder->GetObject())->AddComponent<Button>();
    s->randomized = false;
    for (int i = 0; i < entries; ++i) {
      std::string n = std::to_string(i);
      // The last entry has no landscape picture.
      Texture* landscape = i + 1 < entries ? Picture("interstitial landscape " + n) : nullptr;
      s->interstitialImageList.push_back(
          {Picture("interstitial portrait " + n), landscape, "https://example.org/i" + n});
    }
    return s;
  }
  SelfAdRewardBasedVideo* AddRewarded(bool autoReward = true) {
    auto* r = ads->AddComponent<SelfAdRewardBasedVideo>();
    r->imageHolder = Holder("Rewarded Holder");
    Object* holder = r->imageHolder->GetObject();
    r->btnRBV = holder->AddComponent<Button>();
    r->btnSkip = Widget("Rewarded Skip", holder)->AddComponent<Button>();
    r->btnClose = Widget("Rewarded Close", holder)->AddComponent<Button>();
    r->txtCountdown = Widget("Rewarded Countdown", holder)->AddComponent<Text>();
    r->autoRewardAfterDisplay = autoReward;
    r->randomized = false;
    r->rbvImageList.push_back({Picture("rewarded portrait"), Picture("rewarded landscape"), "https://example.org/r"});
    return r;
  }
  // Settings go in before the facade's creation step, as a scene file would set them.
  AdSystem* AddFacade(bool selfAd = true, Object* on = nullptr, std::vector<AdNameIDPair> banners = {},
                      std::vector<AdNameIDPair> interstitials = {}) {
    Scene::AwakeHold hold(*scene);
    auto* f = (on ? on : ads)->AddComponent<AdSystem>();
    f->selfAd = selfAd;
    if (!banners.empty()) f->bannerList = std::move(banners);
    if (!interstitials.empty()) f->interstitialList = std::move(interstitials);
    return f;
  }
  // Real seconds in frames of 1/60 s.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }

  Object* ads = nullptr;
  std::vector<std::string> opened;
  std::vector<std::unique_ptr<Texture>> textures;
};

}  // namespace sky::test
