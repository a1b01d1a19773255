#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/GameBinaryFixture.h"

namespace sky {
namespace {

using nlohmann::json;

class SceneRoundTripE2e : public test::GameBinaryFixture {
 protected:
  SceneRoundTripE2e() : GameBinaryFixture("skyloom-scene-round-trip-e2e") {}

  // The shipped scene after satellites, a missile in flight, a change of focus and a kept random
  // system, dumped at frame `frame`.
  json Session(int frame) {
    const std::string script =
        "10 key 1 down\n11 key 1 up\n"
        "60 key space down\n120 key space up\n"
        "130 key f down\n131 key f up\n"
        "200 key tab down\n201 key tab up\n"
        "320 key b down\n321 key b up\n"
        "360 key 0 down\n361 key 0 up\n"
        "400 key space down\n430 key space up\n"
        "440 key s down\n441 key s up\n"
        "450 key f down\n451 key f up\n" +
        std::to_string(frame) + " dump " + File("session.json") + "\n";
    const test::GameRun run = Play(script, "--headless --seed 7 --frames " + std::to_string(frame + 1));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_GT(Count(run.log, "Deployed satellite"), 5);
    EXPECT_EQ(Count(run.log, "Kept as "), 1);
    return Dump("session.json");
  }
  // `file` loaded as the scene, dumped before its first frame.
  test::GameRun Reload(const json& file, json& dump) {
    std::ofstream(File("loaded.json")) << file.dump(1);
    const test::GameRun run = Play("", "--headless --frames 0 --scene '" + File("loaded.json") + "' --dump-scene '" +
                                           File("reloaded.json") + "'");
    if (run.status == 0) dump = Dump("reloaded.json");
    return run;
  }
};

// A dump names its pictures and lists the calls that paint them: loaded as a scene file it
// paints them again, generated in the file (icons, codes) or by code (the house ads' art).
TEST_F(SceneRoundTripE2e, ADumpPaintsThePicturesItNames) {
  const json session = Session(470);
  json names = json::array();
  for (const json& call : session["assets"]) names.push_back(call["name"]);
  for (const char* name : {"Beacon Icon", "Hornet Icon", "Meter Dial", "QR Website"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                          [](const json& n) { return n.get<std::string>().rfind("Ad Banner 0 ", 0) == 0; }));
  json reloaded;
  const test::GameRun run = Reload(session, reloaded);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(reloaded["assets"], session["assets"]);
}

}  // namespace
}  // namespace sky
