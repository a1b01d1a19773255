#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Files.h"
#include "platform/SceneDump.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

class SceneDumpFile : public test::SceneFixture {
 protected:
  ~SceneDumpFile() override {
    std::error_code ec;
    fs::remove(path, ec);
  }
  std::string path = (fs::temp_directory_path() / "skyloom-dump-test.json").string();
};

TEST_F(SceneDumpFile, BytesThatAreNotUtf8AreWrittenAsReplacementCharacters) {
  struct Case {
    std::string label;
    std::string name;
    std::string want;
  };
  const std::string bad = "\xEF\xBF\xBD";
  const std::vector<Case> cases = {
      {"latin-1 at the end", "Zo\xEB", "Zo" + bad},
      {"cut sequence in the middle", "a\xE2\x82z", "a" + bad + "z"},
      {"lone continuation at the start",
       "\x80"
       "b",
       bad + "b"},
      {"valid text is untouched", "Ceres \xC3\xA9", "Ceres \xC3\xA9"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    Object* o = scene->CreateObject(k.name);
    o->tag = k.name;
    ASSERT_TRUE(SceneDump::WriteFile(*scene, path));
    std::string text;
    ASSERT_TRUE(Files::ReadAllText(path, text));
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    ASSERT_FALSE(doc.is_discarded());
    const nlohmann::json& last = doc["objects"].back();
    EXPECT_EQ(last["name"], k.want);
    EXPECT_EQ(last["tag"], k.want);
    Scene::Destroy(o);
    Frames(1);
  }
}

}  // namespace
}  // namespace sky
