#pragma once
#include <string>
#include <vector>

#include "platform/Math.h"
#include "scene/SceneSettings.h"

namespace sky {

// The house-ad catalogue a packager may edit ("ads.json" in the asset folder): for each kind of
// house ad a list of entries, each drawn at start from a title, a line of text and colours, and
// the link a press opens ("store" and "website" name the links of the scene settings).
struct AdCatalogue {
  static constexpr std::size_t kMaxEntries = 16;     // a kind; later entries are left out
  static constexpr std::size_t kMaxTextBytes = 160;  // a title, line or action

  struct Entry {
    std::string title;
    std::string line;
    std::string action;                 // the call to action on the picture's button
    std::string link;                   // opened on a press; empty: a press does nothing
    Vec4 top{0.06f, 0.1f, 0.24f, 1.f};  // background, top to bottom
    Vec4 bottom{0.01f, 0.02f, 0.07f, 1.f};
    Vec4 accent{1.f, 0.78f, 0.35f, 1.f};  // title and action button
    Vec4 planet{0.3f, 0.55f, 0.95f, 1.f};
  };

  std::string storePrefix;      // put before a banner's link; the shipped links are whole
  float bannerSeconds = 20.f;   // real seconds a banner picture stays
  float rewardedSeconds = 5.f;  // real seconds the rewarded ad runs
  std::vector<Entry> banners;
  std::vector<Entry> interstitials;
  std::vector<Entry> rewarded;

  // A missing or malformed file logs one line and leaves an empty catalogue (no house ads);
  // a malformed entry or value logs one line and is left out or keeps its default.
  static AdCatalogue Load(const std::string& location, const SceneSettings& settings);
  static AdCatalogue FromJsonText(const std::string& text, const std::string& origin, const SceneSettings& settings);
};

}  // namespace sky
