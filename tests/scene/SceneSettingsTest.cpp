/*
 * Checks how scene settings are read from JSON text, from a path and from a file URL, and what
 * remains when the input is bad. An unusable entry costs only itself, while text that cannot be
 * parsed leaves the built-in values, which the tests take from a default SceneSettings. Faults are
 * looked for in DevLog, whose lines outlast the call that wrote them, so a test clears it before
 * counting or searching.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/AssetReader.h"
#include "platform/DevLog.h"
#include "platform/Files.h"
#include "scene/SceneSettings.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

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
  // A path that does not exist gives the built-ins too; "ABOUT" pins one of them by value.
  SceneSettings missing = SceneSettings::Load("/no/such/scene.json");
  EXPECT_EQ(missing.aboutTitle, "ABOUT");
}

TEST(SceneSettingsTest, ShareLinksAndLabelsAreRead) {
  SceneSettings s = SceneSettings::FromJsonText(
      R"({"shareStoreLabel": "Get:", "shareStoreLink": "https://store", "shareChannelLabel": "", "shareChannelLink": ""})",
      "test");
  EXPECT_EQ(s.shareStoreLabel, "Get:");
  EXPECT_EQ(s.shareStoreLink, "https://store");
  EXPECT_EQ(s.shareChannelLabel, "");
  EXPECT_EQ(s.shareChannelLink, "") << "an empty channel link is kept: it drops the channel line";
}

TEST(SceneSettingsTest, EachFaultIsNamedWhereItIs) {
  struct Case {
    std::string label;
    std::string text;
    std::string logged;
  };
  const std::vector<Case> cases = {
      {"missing comma on line 3", "{\n  \"title\": \"T\"\n  \"aboutTitle\": \"A\"\n}",
       "at line 3, column 14: syntax error while parsing object"},
      {"cut off", "{\"title\": \"T\",", "at line 1, column 15"},
      {"a bare word", "{\"title\": nope}", "at line 1, column 12"},
      {"bytes that are not UTF-8 in a string", "{\n\"title\": \"Zo\xEB\"}", "at line 2, column 14"},
      {"an array, not an object", "[1, 2]", "not a JSON object but array"},
      {"links as a string", R"({"links": "https://x"})", "'links' is string, not an object of links"},
      {"links as a list", R"({"links": ["https://x"]})", "'links' is array, not an object of links"},
      {"a number past a double's range", R"({"title": "T", "n": -40E777777})", "number overflow"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    DevLog::Clear();
    const SceneSettings s = SceneSettings::FromJsonText(k.text, "scene.json");
    // The overflow case holds a good title, yet the whole text is dropped along with the number.
    EXPECT_EQ(s.title, SceneSettings{}.title);
    EXPECT_EQ(s.storeLink, SceneSettings{}.storeLink);
    // One fault makes one line. A failed ASSERT ends the test here, before the first line is read
    // from an empty log.
    ASSERT_EQ(DevLog::Lines().size(), 1u) << testing::PrintToString(DevLog::Lines());
    EXPECT_TRUE(DevLog::Contains(k.logged)) << DevLog::Lines()[0];
  }
}

TEST(SceneSettingsTest, AFolderAndAFileUrlReadTheSameAndOversizedFilesAreRefused) {
  const fs::path dir = fs::temp_directory_path() / "skyloom-settings test";
  fs::create_directories(dir);
  const std::string path = (dir / "scene.json").string();
  ASSERT_TRUE(Files::WriteText(path, R"({"title": "Folder or URL"})"));
  // The blank in the folder's name is escaped in the URL.
  const std::string url = "file://" + (dir.parent_path() / "skyloom-settings%20test" / "scene.json").string();
  for (const std::string& location : {path, url}) {
    SCOPED_TRACE(location);
    DevLog::Clear();
    EXPECT_EQ(SceneSettings::Load(location).title, "Folder or URL");
    EXPECT_TRUE(DevLog::Lines().empty()) << testing::PrintToString(DevLog::Lines());
  }
  // The text is valid JSON, so only its size can get it refused: the filler alone reaches the
  // limit, and the 33 characters around it go past.
  std::string big = R"({"title": "Big", "aboutText": ")" + std::string(AssetReader::kSettingsMaxBytes, 'x') + "\"}";
  ASSERT_TRUE(Files::WriteText(path, big));
  DevLog::Clear();
  EXPECT_EQ(SceneSettings::Load(url).title, SceneSettings{}.title);
  EXPECT_TRUE(DevLog::Contains("larger than the limit")) << testing::PrintToString(DevLog::Lines());
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace sky
