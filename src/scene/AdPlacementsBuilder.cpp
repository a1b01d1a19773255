#include "scene/AdPlacementsBuilder.h"

#include <cstdint>
#include <functional>
#include <string>

#include "ads/AdSystem.h"
#include "ads/SelfAdBanner.h"
#include "ads/SelfAdInterstitial.h"
#include "ads/SelfAdRewardBasedVideo.h"
#include "ads/ShowBannerAds.h"
#include "ads/ShowInterstitialAds.h"
#include "ads/ShowRewardBasedVideoAds.h"
#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "damage/LaunchPad.h"
#include "damage/RefillReward.h"
#include "platform/AssetReader.h"
#include "platform/Scene.h"
#include "platform/SceneAssets.h"
#include "platform/render/TextureLibrary.h"
#include "scene/AdArtwork.h"
#include "scene/AdBannerDock.h"
#include "scene/AdBannerSizer.h"
#include "scene/AdCatalogue.h"
#include "scene/AdFrameLayout.h"
#include "scene/SceneGenerators.h"
#include "scene/SpriteMirror.h"
#include "scene/UiBuilder.h"

namespace sky {

namespace {

using UI = UiBuilder;

// Picture sizes in pixels: about the largest each is shown at on a 1920 x 1080 screen.
constexpr int kBannerWidth = 1024, kBannerHeight = 160;
constexpr int kWide = 1024, kNarrow = 576;

// Painting takes a few milliseconds a picture: a scene built again in the same run (a new game,
// the tests) finds the pictures of the same entries already painted.
Texture* Paint(const AdCatalogue::Entry& e, int w, int h, const std::string& name) {
  std::string key = e.title + '\x1f' + e.line + '\x1f' + e.action;
  for (Vec4 c : {e.top, e.bottom, e.accent, e.planet})
    for (int i = 0; i < 3; ++i) key += std::to_string(static_cast<int>(c[i] * 255.f + 0.5f)) + ',';
  // FNV-1a over 64 bits rather than std::hash, whose value differs between standard libraries:
  // the name, which the scene dump shows, is the same in every build.
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : key) hash = (hash ^ c) * 1099511628211ull;
  const std::string fullName =
      name + " " + std::to_string(w) + "x" + std::to_string(h) + " #" + std::to_string(hash);
  if (Texture* painted = TextureLibrary::Find(fullName)) return painted;
  Texture* painted = TextureLibrary::Add(AdArtwork::Paint(e, w, h, fullName));
  // So that a scene dump lists what painted it, and a dump loaded again paints it the same.
  SceneAssets::Record(*painted, SceneGenerators::AdPictureCall(e, w, h, fullName));
  return painted;
}

Button* KeyButton(Scene& scene, const std::string& name, Object* parent, const UI::Place& place,
                  const std::string& caption, KeyCode key) {
  return UI::CreateKeyButton(scene, name, parent, place, caption, key, {}, 28, {0.16f, 0.30f, 0.52f, 1.f});
}

// A modal ad: an invisible holder over the whole screen, so no press reaches what lies behind,
// and the picture in a frame that keeps the Fire button and the message log clear.
struct Modal {
  Image* holder = nullptr;
  Object* picture = nullptr;
  Button* pictureButton = nullptr;
};

Modal CreateModal(Scene& scene, const std::string& name, Object* canvas) {
  Modal m;
  Object* holder = UI::CreateRect(scene, name, canvas, UI::Stretch());
  m.holder = holder->AddComponent<Image>();
  m.holder->color = {1.f, 1.f, 1.f, 0.f};
  m.picture = UI::CreateRect(scene, name + " Picture", holder, UI::Stretch());
  m.picture->AddComponent<AdFrameLayout>();
  auto* image = m.picture->AddComponent<Image>();
  image->preserveAspect = true;
  m.picture->AddComponent<SpriteMirror>()->source = m.holder;
  m.pictureButton = m.picture->AddComponent<Button>();
  return m;
}

RectTransform* BuildBanner(Scene& scene, Object* canvas, const AdCatalogue& catalogue) {
  if (catalogue.banners.empty()) return nullptr;
  // Each screen docks it in a free spot of its own (AdBannerDock); the width share keeps it
  // clear of the start screen's buttons and of the controls.
  UI::Place place = UI::At({0.5f, 0.095f}, {0.f, 0.f}, {640.f, 100.f}, {0.5f, 0.f});
  Object* holder = UI::CreateRect(scene, "Ad Banner", canvas, place);
  auto* image = holder->AddComponent<Image>();
  auto* banner = canvas->AddComponent<SelfAdBanner>();
  banner->imageHolder = image;
  banner->btnBanner = holder->AddComponent<Button>();
  banner->GooglePlayURLPrefix = catalogue.storePrefix;
  banner->updatePeriod = catalogue.bannerSeconds;
  banner->randomized = false;
  banner->landscapeWidthBoundRatio = 0.32f;
  canvas->AddComponent<AdBannerSizer>()->banner = banner;
  for (std::size_t i = 0; i < catalogue.banners.size(); ++i) {
    const AdCatalogue::Entry& e = catalogue.banners[i];
    banner->bannerImageList.push_back(
        {Paint(e, kBannerWidth, kBannerHeight, "Ad Banner " + std::to_string(i)), e.link});
  }
  return holder->GetComponent<RectTransform>();
}

void BuildInterstitial(Scene& scene, Object* canvas, const AdCatalogue& catalogue) {
  if (catalogue.interstitials.empty()) return;
  Modal m = CreateModal(scene, "Ad Interstitial", canvas);
  auto* ad = canvas->AddComponent<SelfAdInterstitial>();
  ad->imageHolder = m.holder;
  ad->btnInterstitial = m.pictureButton;
  ad->btnClose = KeyButton(scene, "Ad Interstitial Close Button", m.picture,
                           UI::At({1.f, 1.f}, {0.f, 10.f}, {260.f, 64.f}, {1.f, 0.f}), "[Enter]  Close",
                           KeyCode::Return);
  ad->randomized = false;
  for (std::size_t i = 0; i < catalogue.interstitials.size(); ++i) {
    const AdCatalogue::Entry& e = catalogue.interstitials[i];
    const std::string n = std::to_string(i);
    ad->interstitialImageList.push_back({Paint(e, kNarrow, kWide, "Ad Interstitial Portrait " + n),
                                         Paint(e, kWide, kNarrow, "Ad Interstitial Landscape " + n), e.link});
  }
}

void BuildRewarded(Scene& scene, Object* canvas, const AdCatalogue& catalogue) {
  if (catalogue.rewarded.empty()) return;
  Modal m = CreateModal(scene, "Ad Rewarded", canvas);
  auto* ad = canvas->AddComponent<SelfAdRewardBasedVideo>();
  ad->imageHolder = m.holder;
  ad->btnRBV = m.pictureButton;
  ad->btnSkip = KeyButton(scene, "Ad Rewarded Skip Button", m.picture,
                          UI::At({1.f, 1.f}, {0.f, 10.f}, {260.f, 64.f}, {1.f, 0.f}), "[Enter]  Skip", KeyCode::Return);
  ad->btnClose = KeyButton(scene, "Ad Rewarded Close Button", m.picture,
                           UI::At({1.f, 1.f}, {0.f, 10.f}, {260.f, 64.f}, {1.f, 0.f}), "[Enter]  Close",
                           KeyCode::Return);
  Image* badge = UI::CreatePanel(scene, "Ad Rewarded Countdown Badge", m.picture,
                                 UI::At({0.f, 1.f}, {0.f, 10.f}, {300.f, 64.f}, {0.f, 0.f}), UI::ModalPanelColor);
  UI::CreateText(scene, "Ad Rewarded Countdown Label", badge->GetObject(),
                 UI::At({0.f, 0.5f}, {18.f, 0.f}, {200.f, 56.f}), "Reward in", 28, TextAnchor::MiddleLeft);
  ad->txtCountdown = UI::CreateText(scene, "Ad Rewarded Countdown", badge->GetObject(),
                                    UI::At({1.f, 0.5f}, {-18.f, 0.f}, {80.f, 56.f}), "", 34, TextAnchor::MiddleRight,
                                    UI::AccentColor);
  ad->txtCountdown->fontStyle = FontStyle::Bold;
  ad->displayDuration = catalogue.rewardedSeconds;
  ad->randomized = false;
  ad->rewardTypeAmountList = {{"health", -1.f}};  // -1: to full health
  for (std::size_t i = 0; i < catalogue.rewarded.size(); ++i) {
    const AdCatalogue::Entry& e = catalogue.rewarded[i];
    const std::string n = std::to_string(i);
    ad->rbvImageList.push_back({Paint(e, kNarrow, kWide, "Ad Rewarded Portrait " + n),
                                Paint(e, kWide, kNarrow, "Ad Rewarded Landscape " + n), e.link});
  }
}

struct Dock {
  Vec2 landscapeAnchor, landscapePivot, portraitAnchor, portraitPivot;
};

ShowBannerAds* BannerPlacement(Scene& scene, Object* parent, const char* name, const char* placement,
                               RectTransform* holder, const Dock& dock) {
  if (!parent) return nullptr;
  Object* o = scene.CreateObject(name, parent);
  auto* trigger = o->AddComponent<ShowBannerAds>();
  trigger->adUnitName = placement;
  trigger->checkOnStart = true;  // up as soon as its screen shows
  auto* d = o->AddComponent<AdBannerDock>();
  d->holder = holder;
  d->landscapeAnchor = dock.landscapeAnchor;
  d->landscapePivot = dock.landscapePivot;
  d->portraitAnchor = dock.portraitAnchor;
  d->portraitPivot = dock.portraitPivot;
  return trigger;
}

}  // namespace

AdPlacementsBuilder::Placements AdPlacementsBuilder::Build(Scene& scene, const SceneSettings& settings,
                                                           const Where& where) {
  const AdCatalogue catalogue = AdCatalogue::Load(AssetReader::Locate("ads.json"), settings);
  Placements out;

  // Its own canvas in screen pixels, drawn over every menu: the banner's sizes are pixels.
  Object* canvas = UI::CreateCanvas(scene, "Ads", 50);
  auto* c = canvas->GetComponent<Canvas>();
  c->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
  c->scaleFactor = 1.f;
  RectTransform* bannerHolder = BuildBanner(scene, canvas, catalogue);
  BuildInterstitial(scene, canvas, catalogue);
  BuildRewarded(scene, canvas, catalogue);
  // Last, so it finds the house ads on its object (and none it was not given).
  canvas->AddComponent<AdSystem>();

  // The start screen: bottom right, below its buttons and above the skipped-file line (a full
  // page of systems reaches down the left); in portrait above them. In play: bottom centre above
  // the message log, between the side panels; in portrait at the top.
  BannerPlacement(scene, where.startMenu, "Level Transit Banner", "Level Transit", bannerHolder,
                  {{0.99f, 0.2f}, {1.f, 0.f}, {0.5f, 0.85f}, {0.5f, 1.f}});
  ShowBannerAds* gamePlaying = BannerPlacement(scene, where.controlMenu, "Game Playing Banner", "Game Playing",
                                               bannerHolder, {{0.55f, 0.095f}, {0.5f, 0.f}, {0.5f, 0.9f}, {0.5f, 1.f}});

  Object* placements = scene.CreateObject("Ad Placements");
  out.gameEnded = placements->AddComponent<ShowInterstitialAds>();
  out.gameEnded->adUnitName = "Game Ended";
  out.refill = placements->AddComponent<ShowRewardBasedVideoAds>();
  out.refill->adUnitName = "Refill Health and Ammo";
  out.reward = placements->AddComponent<RefillReward>();
  out.reward->universeManager = where.universe;
  if (where.launchPad) {
    Ref<LaunchPad> pad = where.launchPad;
    out.reward->RefillMissiles.Add([pad] {
      if (pad) pad->RefillMissiles();
    });
  }

  if (UniverseManager* um = where.universe) {
    um->bannerGamePlaying = gamePlaying;
    um->interstitialsList = {out.gameEnded};
    RefillReward* reward = out.reward;
    // The pause menu stays open under the ad, and closes when it ends, back to the game.
    out.refill->RewardBasedVideo_Rewarded.Add([um, reward] {
      reward->Grant();
      um->ShowMenuPause(false);
    });
    out.refill->RewardBasedVideo_Closed.Add([um] { um->ShowMenuPause(false); });
  }
  return out;
}

}  // namespace sky
