/*
 * Checks that scene JSON can draw its house ad pictures, link prefix and timing from a catalogue
 * registered in code. The fixture registers the scene generators and then a small catalogue; each
 * test wraps component text in a one-object scene and loads it. A test then looks at the fields of
 * the built components or, for a refused load, at the full error message.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ads/SelfAdBanner.h"
#include "ads/SelfAdInterstitial.h"
#include "platform/Object.h"
#include "platform/SceneLoader.h"
#include "platform/render/TextureLibrary.h"
#include "scene/HouseAdPictures.h"
#include "scene/SceneGenerators.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

using nlohmann::json;

class HouseAdPicturesTest : public test::SceneFixture {
 protected:
  HouseAdPicturesTest() {
    SceneGenerators::RegisterAll(SceneSettings{});
    // Only banners are added, so a read of the interstitials has nothing to paint. The second
    // banner's empty link must come through as an empty prodName, with the entry kept.
    AdCatalogue catalogue;
    catalogue.storePrefix = "market://";
    catalogue.bannerSeconds = 7.f;
    catalogue.banners.push_back({"One", "first", "Get", "store/one"});
    catalogue.banners.push_back({"Two", "second", "Get", ""});
    HouseAdPictures::Register(catalogue);
  }
  // The text goes between the brackets of one components list, so it may hold several component
  // objects with commas between them. Malformed JSON makes json::parse throw; it does not come
  // back through error.
  bool Load(const std::string& fields, std::string& error) {
    return SceneLoader::Load(*scene, json::parse(R"({"objects": [{"name": "Ads", "components": [)" + fields + "]}]}"),
                             {}, error);
  }
};

// Each banner of the catalogue is a painted picture under its name, with its link; a kind the
// catalogue has none of is an empty list, not a fault.
TEST_F(HouseAdPicturesTest, AKindsPicturesArePaintedAndAMissingKindIsEmpty) {
  std::string error;
  ASSERT_TRUE(Load(R"({"type": "SelfAdBanner", "fields": {"bannerImageList": {"generate": "HouseAds", "read": "banners"},
      "GooglePlayURLPrefix": {"generate": "HouseAds", "read": "storePrefix"},
      "updatePeriod": {"generate": "HouseAds", "read": "bannerSeconds"}}},
      {"type": "SelfAdInterstitial", "fields": {"interstitialImageList": {"generate": "HouseAds", "read": "interstitials"}}})",
                   error))
      << error;
  const auto* banner = scene->Find("Ads")->GetComponent<SelfAdBanner>();
  ASSERT_EQ(banner->bannerImageList.size(), 2u);
  EXPECT_EQ(banner->bannerImageList[0].prodName, "store/one");
  EXPECT_EQ(banner->bannerImageList[1].prodName, "");
  for (const auto& entry : banner->bannerImageList) {
    ASSERT_TRUE(entry.sprite);
    EXPECT_EQ(entry.sprite->Width(), 1024);
    EXPECT_EQ(entry.sprite->Height(), 160);
    // Compared by address: the library and the field must hold the same texture, not two equal
    // ones.
    EXPECT_EQ(TextureLibrary::Find(entry.sprite->Name()), entry.sprite.Get());
  }
  EXPECT_NE(banner->bannerImageList[0].sprite.Get(), banner->bannerImageList[1].sprite.Get());
  EXPECT_EQ(banner->GooglePlayURLPrefix, "market://");
  EXPECT_EQ(banner->updatePeriod, 7.f);
  EXPECT_TRUE(scene->Find("Ads")->GetComponent<SelfAdInterstitial>()->interstitialImageList.empty());
}

TEST_F(HouseAdPicturesTest, AnUnknownReadOrSettingIsAFaultThatNamesIt) {
  const struct {
    const char* value;
    const char* message;
  } cases[] = {
      {R"({"generate": "HouseAds", "read": "posters"})",
       "objects[0].components[0].fields.bannerImageList.read: must be \"banners\", \"interstitials\", \"rewarded\", "
       "\"storePrefix\", \"bannerSeconds\" or \"rewardedSeconds\", got \"posters\""},
      {R"({"generate": "HouseAds", "read": "banners", "size": 2})",
       "objects[0].components[0].fields.bannerImageList.size: unknown setting of HouseAds"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    std::string error;
    // Each value closes its own braces; the }} added here closes the fields and the component.
    EXPECT_FALSE(Load(std::string(R"({"type": "SelfAdBanner", "fields": {"bannerImageList": )") + c.value + "}}", error));
    EXPECT_EQ(error, c.message);
  }
}

}  // namespace
}  // namespace sky
