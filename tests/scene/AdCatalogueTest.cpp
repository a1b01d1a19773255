/*
 * Checks how a house-ad catalogue is read from JSON, and how bad, oversized or missing input is
 * cut down to what can still be used. Each test turns a file or a text into an AdCatalogue and
 * looks at two results: the entries that were kept and the lines gathered in DevLog. DevLog is
 * static and outlives a test, so it has to be emptied before a load for its lines to say anything
 * about that load.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/DevLog.h"
#include "scene/AdCatalogue.h"

namespace sky {
namespace {

class AdCatalogueTest : public ::testing::Test {
 protected:
  AdCatalogueTest() { DevLog::Clear(); }
  SceneSettings settings;
};

TEST_F(AdCatalogueTest, TheShippedCatalogueNamesOnlyTheGamesOwnLinks) {
  AdCatalogue c = AdCatalogue::Load(std::string(std::getenv("SKYLOOM_ASSETS")) + "/ads.json", settings);
  // The text after << is built only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(DevLog::Lines().empty()) << DevLog::Lines().front();
  ASSERT_FALSE(c.banners.empty());
  ASSERT_FALSE(c.interstitials.empty());
  ASSERT_FALSE(c.rewarded.empty());
  for (const auto* list : {&c.banners, &c.interstitials, &c.rewarded}) {
    for (const AdCatalogue::Entry& e : *list) {
      SCOPED_TRACE(e.line);
      EXPECT_TRUE(e.link == settings.storeLink || e.link == settings.websiteLink) << e.link;
      EXPECT_FALSE(e.title.empty());
    }
  }
  EXPECT_EQ(c.storePrefix, "") << "the banners' links are whole";
}

TEST_F(AdCatalogueTest, LinksByNameAndColours) {
  AdCatalogue c = AdCatalogue::FromJsonText(R"({"banners": [
      {"title": "A", "link": "store", "top": "#ff0000", "accent": "#00FF80"},
      {"title": "B", "link": "website"},
      {"title": "C", "link": "https://example.org/other"},
      {"title": "D"}]})",
                                            "test", settings);
  ASSERT_EQ(c.banners.size(), 4u);
  EXPECT_EQ(c.banners[0].link, settings.storeLink);
  EXPECT_EQ(c.banners[1].link, settings.websiteLink);
  EXPECT_EQ(c.banners[2].link, "https://example.org/other");
  EXPECT_EQ(c.banners[3].link, "") << "no link: a press does nothing";
  EXPECT_EQ(c.banners[0].top, Vec4(1.f, 0.f, 0.f, 1.f));
  // Hex 80 is 128, so the blue part of #00FF80 comes out as 128 / 255, about 0.502. The colour
  // above uses only 00 and ff, which give exactly 0 and 1.
  EXPECT_NEAR(c.banners[0].accent.z, 128.f / 255.f, 1e-6f);
  EXPECT_TRUE(DevLog::Lines().empty());
}

TEST_F(AdCatalogueTest, BadInputIsNamedAndLeftOut) {
  struct Row {
    const char* name;
    const char* json;
    std::size_t banners;
    const char* logged;
  };
  // A broken document gives no banners at all, while a broken entry costs only itself: of 3 and
  // {"title": "A"} the 3 is dropped and one banner is left.
  const Row rows[] = {
      {"not JSON", "{\"banners\": [", 0, "not valid JSON"},
      {"not an object", "[1, 2]", 0, "not a JSON object"},
      {"a number past a double", R"({"bannerSeconds": 55e555555, "banners": [{"title": "A"}]})", 0, "not valid JSON"},
      {"banners not a list", R"({"banners": {"title": "A"}})", 0, "is not a list"},
      {"an entry not an object", R"({"banners": [3, {"title": "A"}]})", 1, "banners 0 is not an object"},
      {"no title", R"({"banners": [{"line": "x"}, {"title": "A"}]})", 1, "has no title"},
      {"a title of the wrong type", R"({"banners": [{"title": 7}]})", 0, "'title' is not a string"},
      {"a bad colour keeps the default", R"({"banners": [{"title": "A", "top": "red"}]})", 1, "is not a colour"},
      {"seconds out of range", R"({"bannerSeconds": 0, "banners": [{"title": "A"}]})", 1, "from 1 to 600"},
      {"seconds not a number", R"({"rewardedSeconds": "5", "banners": [{"title": "A"}]})", 1, "from 1 to 600"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    DevLog::Clear();
    AdCatalogue c = AdCatalogue::FromJsonText(r.json, "test", settings);
    EXPECT_EQ(c.banners.size(), r.banners);
    EXPECT_TRUE(DevLog::Contains(r.logged)) << (DevLog::Lines().empty() ? "" : DevLog::Lines().front());
    EXPECT_EQ(c.bannerSeconds, 20.f);
    // The row that gives "5" in quotes would read 5 either way, so there it is the logged text
    // that shows the refusal.
    EXPECT_EQ(c.rewardedSeconds, 5.f);
    if (!c.banners.empty()) {
      EXPECT_EQ(c.banners[0].top, AdCatalogue::Entry{}.top);
    }
  }
}

TEST_F(AdCatalogueTest, ListsAndTextsAreBounded) {
  std::string json = R"({"banners": [)";
  // The first entry gets no comma before it, which keeps the text valid JSON; both the 40 entries
  // and the 500-byte titles are over the limits.
  for (int i = 0; i < 40; ++i) json += std::string(i ? "," : "") + R"({"title": ")" + std::string(500, 'x') + "\"}";
  json += "]}";
  AdCatalogue c = AdCatalogue::FromJsonText(json, "test", settings);
  EXPECT_EQ(c.banners.size(), AdCatalogue::kMaxEntries);
  EXPECT_LE(c.banners[0].title.size(), AdCatalogue::kMaxTextBytes);
  EXPECT_TRUE(DevLog::Contains("more than 16 banners"));
}

TEST_F(AdCatalogueTest, AMissingFileMeansNoHouseAds) {
  AdCatalogue c = AdCatalogue::Load("/nonexistent/ads.json", settings);
  EXPECT_TRUE(c.banners.empty());
  EXPECT_TRUE(DevLog::Contains("not found; no house ads"));
}

}  // namespace
}  // namespace sky
