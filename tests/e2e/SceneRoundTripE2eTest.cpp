#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameBinaryFixture.h"

namespace sky {
namespace {

using nlohmann::json;

class SceneRoundTripE2e : public test::GameBinaryFixture {
 protected:
  SceneRoundTripE2e() : GameBinaryFixture("skyloom-scene-round-trip-e2e") {}

  // The shipped scene after satellites, a missile in flight, a change of focus and a kept random
  // system, dumped at frame `frame` (and the next one, as "next.json").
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
        std::to_string(frame) + " dump " + File("session.json") + "\n" + std::to_string(frame + 1) + " dump " +
        File("next.json") + "\n";
    const test::GameRun run = Play(script, "--headless --seed 7 --frames " + std::to_string(frame + 2));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_GT(Count(run.log, "Deployed satellite"), 5);
    EXPECT_EQ(Count(run.log, "Kept as "), 1);
    return Dump("session.json");
  }
  // `file` loaded as the scene, dumped after `frames` frames (0: before its first).
  test::GameRun Reload(const json& file, json& dump, int frames = 0) {
    std::ofstream(File("loaded.json")) << file.dump(1);
    const test::GameRun run = Play("", "--headless --frames " + std::to_string(frames) + " --scene '" +
                                           File("loaded.json") + "' --dump-scene '" + File("reloaded.json") + "'");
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

// Every component whose type is `type`, anywhere in a dump's objects, with the path of its object.
void Components(const json& objects, const std::string& type, const std::string& at,
                std::vector<std::pair<std::string, const json*>>& out) {
  for (const json& o : objects) {
    const std::string path = at.empty() ? o["name"].get<std::string>() : at + "/" + o["name"].get<std::string>();
    for (const json& c : o["components"])
      if (c["type"] == type) out.emplace_back(path, &c);
    Components(o["children"], type, path, out);
  }
}

// The objects with a CelestialObject first, by path: satellites of one template share theirs.
void Bodies(json& objects, const std::string& at, std::map<std::string, std::vector<json*>>& out) {
  for (json& o : objects) {
    const std::string path = at.empty() ? o["name"].get<std::string>() : at + "/" + o["name"].get<std::string>();
    if (!o["components"].empty() && o["components"][0]["type"] == "CelestialObject") out[path].push_back(&o);
    Bodies(o["children"], path, out);
  }
}

// A dump loaded as the scene is that scene: dumped again at once it is the same text, what the
// engine works out for itself (world poses, rects, ink) and the clocks included, however far the
// session had gone; and one value changed in the loaded file is that one value changed in the scene.
TEST_F(SceneRoundTripE2e, ADumpLoadedBackDumpsTheSameAndOneEditShows) {
  const json session = Session(470);
  std::vector<std::pair<std::string, const json*>> missiles, satellites;
  Components(session["objects"], "Missile", "", missiles);
  ASSERT_TRUE(std::any_of(missiles.begin(), missiles.end(), [](const auto& m) {
    return !(*m.second)["fields"]["launchingCO"].is_null();
  })) << "a missile is in flight";
  Components(session["objects"], "CelestialObject", "", satellites);
  EXPECT_GT(std::count_if(satellites.begin(), satellites.end(),
                          [](const auto& s) { return s.first.find("/Orbitee Beacon/") != std::string::npos; }),
            1)
      << "satellites of one name";

  json reloaded;
  test::GameRun run = Reload(session, reloaded);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(reloaded.dump(1), session.dump(1));
  EXPECT_EQ(reloaded["frame"], 470);

  // One value of the second of two satellites of one path: it, and nothing else, differs.
  json edited = session;
  std::map<std::string, std::vector<json*>> bodies;
  Bodies(edited["objects"], "", bodies);
  json* second = nullptr;
  for (auto& [path, list] : bodies)
    if (list.size() > 1 && !second) second = list[1];
  ASSERT_NE(second, nullptr) << "two bodies of one path";
  json& beacon = *second;
  beacon["components"][0]["fields"]["mass"] = 123.5;
  run = Reload(edited, reloaded);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(reloaded.dump(1), session.dump(1));
  EXPECT_EQ(reloaded.dump(1), edited.dump(1));
}

// Read back, the session goes on from where it was rather than from its start: one frame later
// the camera, the orbits and a missile in flight stand where the session's own next frame has them.
TEST_F(SceneRoundTripE2e, ALoadedDumpGoesOnAsTheSessionDid) {
  const json session = Session(470);
  const json next = Dump("next.json");
  json reloaded;
  const test::GameRun run = Reload(session, reloaded, 1);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(reloaded["frame"], next["frame"]);
  std::vector<std::string> paths = {"Camera Anchor"};
  std::vector<std::pair<std::string, const json*>> moving;
  for (const char* type : {"Missile", "EllipticSpinController"}) Components(next["objects"], type, "", moving);
  ASSERT_GT(moving.size(), 10u);
  for (const auto& [path, component] : moving) paths.push_back(path);
  int missiles = 0;
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const json* mine = Find(reloaded["objects"], path);
    const json* theirs = Find(next["objects"], path);
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    // The orbiting body below a pivot moves; a missile and the camera move themselves.
    const json& a = (*mine)["children"].empty() ? *mine : (*mine)["children"][0];
    const json& b = (*theirs)["children"].empty() ? *theirs : (*theirs)["children"][0];
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a["position"][i].get<double>(), b["position"][i].get<double>(), 1e-2);
    if (const json* m = Component(*mine, "Missile")) {
      ++missiles;
      EXPECT_NEAR((*m)["fields"]["timer"].get<double>(), (*Component(*theirs, "Missile"))["fields"]["timer"].get<double>(),
                  1e-4);
    }
  }
  EXPECT_GT(missiles, 0);
}

}  // namespace
}  // namespace sky
