#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "support/GameBinaryFixture.h"

namespace sky {
namespace {

using nlohmann::json;

class SceneFileE2e : public test::GameBinaryFixture {
 protected:
  SceneFileE2e() : GameBinaryFixture("skyloom-scene-file-e2e") {}

  static json Shipped() {
    const char* assets = std::getenv("SKYLOOM_ASSETS");
    std::ifstream in(std::string(assets ? assets : "data") + "/scenes/main.json");
    return json::parse(in);
  }
  // The shipped file with the entries named `names` (in a row) replaced by one {"build": builder}.
  static json Swapped(json file, const std::vector<std::string>& names, const std::string& builder) {
    json& objects = file["objects"];
    auto key = [](const json& o) { return o.contains("name") ? o["name"].get<std::string>() : o["build"].get<std::string>(); };
    for (std::size_t i = 0; i < objects.size(); ++i) {
      if (key(objects[i]) != names.front()) continue;
      for (std::size_t k = 0; k < names.size(); ++k) EXPECT_EQ(key(objects[i + k]), names[k]);
      objects.erase(objects.begin() + static_cast<long>(i), objects.begin() + static_cast<long>(i + names.size()));
      objects.insert(objects.begin() + static_cast<long>(i), json{{"build", builder}});
      return file;
    }
    ADD_FAILURE() << names.front() << " is not in the scene file";
    return file;
  }

  // A session with satellites, a missile, a change of focus and a kept random system, dumped at
  // frame 0, mid-way and at the end; returns the three dumps as written.
  std::vector<std::string> Session(const json& file, const std::string& tag) {
    std::ofstream(File(tag + ".json")) << file.dump(1);
    std::filesystem::remove_all(File("data"));
    const std::string script =
        "0 dump " + File(tag + "-0.json") +
        "\n"
        "10 key 1 down\n11 key 1 up\n"
        "60 key space down\n120 key space up\n"
        "130 key f down\n131 key f up\n"
        "200 key tab down\n201 key tab up\n"
        "300 dump " +
        File(tag + "-1.json") +
        "\n"
        "320 key b down\n321 key b up\n"
        "360 key 0 down\n361 key 0 up\n"
        "420 key s down\n421 key s up\n"
        "480 dump " +
        File(tag + "-2.json") + "\n";
    const test::GameRun run = Play(script, "--headless --seed 7 --frames 490 --scene '" + File(tag + ".json") + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_GT(Count(run.log, "Deployed satellite"), 5);
    EXPECT_EQ(Count(run.log, "Kept as "), 1);
    return {Slurp(File(tag + "-0.json")), Slurp(File(tag + "-1.json")), Slurp(File(tag + "-2.json"))};
  }
};

// The sections that moved from code to the scene file build the very scene the code built: the
// dumps agree byte for byte at frame 0 and through a session, and one changed value shows.
TEST_F(SceneFileE2e, DataSectionsBuildTheSceneTheirCodeBuilt) {
  json code = Swapped(Shipped(), {"Main Camera", "Camera Anchor", "Start Vista"}, "Camera And Vista In Code");
  code = Swapped(code, {"Universe", "Galaxy Anchor", "Star System Creator", "Satellite Placer"}, "Collaborators In Code");
  const std::vector<std::string> fromData = Session(Shipped(), "data");
  const std::vector<std::string> fromCode = Session(code, "code");
  for (std::size_t i = 0; i < fromData.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_GT(fromData[i].size(), 1000u);
    EXPECT_TRUE(fromData[i] == fromCode[i]) << "dumps differ: diff " << File("data-" + std::to_string(i) + ".json")
                                            << " " << File("code-" + std::to_string(i) + ".json");
  }
  json changed = Shipped();
  for (json& o : changed["objects"])
    if (o.value("name", "") == "Start Vista") o["children"][0]["components"][0]["fields"]["intensity"] = 1.25;
  const std::vector<std::string> fromChanged = Session(changed, "changed");
  EXPECT_NE(fromChanged[0], fromData[0]);
  EXPECT_NE(fromChanged[2], fromData[2]);
}

// A scene file at fault ends the run before its first frame with status 2 and the one message.
TEST_F(SceneFileE2e, AFaultyFileEndsTheRunWithItsMessage) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {R"({"objects": [{"name": "Cam", "components": [{"type": "Kamera"}]}]})",
       "objects[0].components[0].type: unknown component type \"Kamera\""},
      {R"({"objects": [{"name": "Cam", "components": [{"type": "Camera", "fields": {"fieldOfView": "wide"}}]}]})",
       "objects[0].components[0].fields.fieldOfView: must be a number, got \"wide\""},
      {R"({"objects": [{"name": "Rig", "components": [{"type": "VirtualCamera", "fields": {"follow": "Nowhere"}}]}]})",
       "objects[0].components[0].fields.follow: no object or asset \"Nowhere\""},
      {R"({"objects": [{"build": "Interface"}]})",
       "objects[0].build: needs \"Camera Anchor\" with a RandomCopyPosition, a PeriodicCopyPosition and a VirtualCamera below it"},
      {"{\"objects\": [", "parse error at line 1, column 14: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::ofstream(File("bad.json")) << c.text;
    const test::GameRun run = Play("", "--headless --frames 3 --scene '" + File("bad.json") + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "skyloom: scene file '" + File("bad.json") + "': " + c.message + "\n");
  }
  const test::GameRun missing = Play("", "--headless --frames 3 --scene '" + File("none.json") + "'");
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("none.json"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace sky
