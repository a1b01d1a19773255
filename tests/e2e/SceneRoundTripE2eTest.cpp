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

// Where two dumps first differ ("objects[3].children[0].localPosition[1]: 2 vs 3"), empty when
// they are the same: the dumps are a megabyte each, too long to show whole.
std::string Difference(const json& a, const json& b, const std::string& at = "") {
  if (a.type() != b.type() || a.size() != b.size() || (!a.is_structured() && a != b))
    return (at.empty() ? "(top)" : at) + ": " + a.dump().substr(0, 200) + " vs " + b.dump().substr(0, 200);
  if (a.is_array()) {
    for (std::size_t i = 0; i < a.size(); ++i)
      if (std::string d = Difference(a[i], b[i], at + "[" + std::to_string(i) + "]"); !d.empty()) return d;
  } else if (a.is_object()) {
    for (auto it = a.begin(); it != a.end(); ++it) {
      if (!b.contains(it.key())) return at + "." + it.key() + ": only on one side";
      if (std::string d = Difference(*it, b[it.key()], at + "." + it.key()); !d.empty()) return d;
    }
  }
  return {};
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
  EXPECT_EQ(Difference(reloaded, session), "");
  EXPECT_EQ(reloaded.dump(1) == session.dump(1), true) << "as text too";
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
  EXPECT_NE(Difference(reloaded, session), "");
  EXPECT_EQ(Difference(reloaded, edited), "");
}

// Read back, the session goes on from where it was rather than from its start: a frame later the
// scene is the one the session's own next frame has, the camera, the orbits of the satellites of
// one name, a missile in flight, the labels on their bodies and the clocks included.
TEST_F(SceneRoundTripE2e, ALoadedDumpGoesOnAsTheSessionDid) {
  const json session = Session(470);
  const json next = Dump("next.json");
  json reloaded;
  const test::GameRun run = Reload(session, reloaded, 1);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(reloaded["frame"], 471);
  EXPECT_NE(Difference(reloaded, session), "") << "the frame moved the scene on";
  EXPECT_EQ(Difference(reloaded, next), "");
}

}  // namespace
}  // namespace sky
