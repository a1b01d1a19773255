#include "scene/HouseAdPictures.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/AssetReader.h"
#include "platform/SceneAssets.h"
#include "platform/SceneLoader.h"
#include "platform/render/TextureLibrary.h"
#include "scene/AdArtwork.h"
#include "scene/SceneGenerators.h"

namespace sky {

namespace {

using nlohmann::json;

// Picture sizes in pixels: about the largest each is shown at on a 1920 x 1080 screen.
constexpr int kBannerWidth = 1024, kBannerHeight = 160;
constexpr int kWide = 1024, kNarrow = 576;

// Painting takes a few milliseconds a picture: a scene built again in the same run (a new game,
// the tests) finds the pictures of the same entries already painted.
std::string Paint(const AdCatalogue::Entry& e, int w, int h, const std::string& name) {
  std::string key = e.title + '\x1f' + e.line + '\x1f' + e.action;
  for (Vec4 c : {e.top, e.bottom, e.accent, e.planet})
    for (int i = 0; i < 3; ++i) key += std::to_string(static_cast<int>(c[i] * 255.f + 0.5f)) + ',';
  // FNV-1a over 64 bits rather than std::hash, whose value differs between standard libraries:
  // the name, which the scene dump shows, is the same in every build.
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : key) hash = (hash ^ c) * 1099511628211ull;
  const std::string fullName =
      name + " " + std::to_string(w) + "x" + std::to_string(h) + " #" + std::to_string(hash);
  if (TextureLibrary::Find(fullName)) return fullName;
  Texture* painted = TextureLibrary::Add(AdArtwork::Paint(e, w, h, fullName));
  // So that a scene dump lists what painted it, and a dump loaded again paints it the same.
  SceneAssets::Record(*painted, SceneGenerators::AdPictureCall(e, w, h, fullName));
  return fullName;
}

json Banners(const AdCatalogue& c) {
  json list = json::array();
  for (std::size_t i = 0; i < c.banners.size(); ++i) {
    const AdCatalogue::Entry& e = c.banners[i];
    list.push_back({{"sprite", Paint(e, kBannerWidth, kBannerHeight, "Ad Banner " + std::to_string(i))}, {"prodName", e.link}});
  }
  return list;
}

// A full-screen ad: a picture for each way the screen can stand.
json FullScreen(const std::vector<AdCatalogue::Entry>& entries, const std::string& name) {
  json list = json::array();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const AdCatalogue::Entry& e = entries[i];
    const std::string n = std::to_string(i);
    list.push_back({{"spritePortrait", Paint(e, kNarrow, kWide, name + " Portrait " + n)},
                    {"spriteLandscape", Paint(e, kWide, kNarrow, name + " Landscape " + n)},
                    {"URL", e.link}});
  }
  return list;
}

void Enter(std::function<const AdCatalogue&()> catalogue) {
  SceneLoader::RegisterGenerator("HouseAds", [catalogue](const json& in, json& out, std::string& error) {
    for (const auto& [key, value] : in.items()) {
      if (key != "generate" && key != "read" && key != "has") {
        error = key + ": unknown setting of HouseAds";
        return false;
      }
    }
    const AdCatalogue& c = catalogue();
    if (in.contains("has")) {
      if (in.contains("read")) {
        error = "has: give read or has, not both";
        return false;
      }
      const std::string has = in["has"].is_string() ? in["has"].get<std::string>() : std::string();
      const std::pair<const char*, bool> kinds[] = {
          {"banners", !c.banners.empty()}, {"interstitials", !c.interstitials.empty()}, {"rewarded", !c.rewarded.empty()}};
      for (const auto& [kind, present] : kinds) {
        if (has != kind) continue;
        out = present;
        return true;
      }
      error = "has: must be \"banners\", \"interstitials\" or \"rewarded\", got " + in["has"].dump();
      return false;
    }
    const std::string read = in.contains("read") && in["read"].is_string() ? in["read"].get<std::string>() : in.value("read", json()).dump();
    if (read == "banners") {
      out = Banners(c);
    } else if (read == "interstitials") {
      out = FullScreen(c.interstitials, "Ad Interstitial");
    } else if (read == "rewarded") {
      out = FullScreen(c.rewarded, "Ad Rewarded");
    } else if (read == "storePrefix") {
      out = c.storePrefix;
    } else if (read == "bannerSeconds") {
      out = c.bannerSeconds;
    } else if (read == "rewardedSeconds") {
      out = c.rewardedSeconds;
    } else {
      error = "read: must be \"banners\", \"interstitials\", \"rewarded\", \"storePrefix\", \"bannerSeconds\" or "
              "\"rewardedSeconds\", got " + (in.contains("read") && in["read"].is_string() ? "\"" + read + "\"" : read);
      return false;
    }
    return true;
  });
}

}  // namespace

void HouseAdPictures::Register(const SceneSettings& settings) {
  // Read once a build, where the scene first asks: a faulty file says so once.
  auto read = std::make_shared<std::optional<AdCatalogue>>();
  Enter([read, settings]() -> const AdCatalogue& {
    if (!*read) *read = AdCatalogue::Load(AssetReader::Locate("ads.json"), settings);
    return **read;
  });
}

void HouseAdPictures::Register(AdCatalogue catalogue) {
  auto held = std::make_shared<const AdCatalogue>(std::move(catalogue));
  Enter([held]() -> const AdCatalogue& { return *held; });
}

}  // namespace sky
