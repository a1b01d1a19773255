#include <gtest/gtest.h>

#include "platform/DevLog.h"
#include "scene/SceneSettings.h"

namespace sky {
namespace {

TEST(SceneSettingsTest, ReadsEntriesAndKeepsBuiltInsForBadOnes) {
  DevLog::Clear();
  SceneSettings s = SceneSettings::FromJsonText(
      R"({"title": "T", "links": {"store": "https://s", "website": 5}, "aboutText": "line1\nline2"})", "test");
  EXPECT_EQ(s.title, "T");
  EXPECT_EQ(s.storeLink, "https://s");
  EXPECT_EQ(s.websiteLink, SceneSettings{}.websiteLink);  // a number is not a link
  EXPECT_EQ(s.aboutText, "line1\nline2");
  EXPECT_TRUE(DevLog::Contains("website"));
  DevLog::Clear();
  SceneSettings broken = SceneSettings::FromJsonText("{not json", "broken.json");
  EXPECT_EQ(broken.title, SceneSettings{}.title);
  EXPECT_TRUE(DevLog::Contains("broken.json"));
  SceneSettings missing = SceneSettings::Load("/no/such/scene.json");
  EXPECT_EQ(missing.aboutTitle, "ABOUT");
}

}  // namespace
}  // namespace sky
