// Plays the real game: the body in focus is marked on screen, its card tells what the scene
// holds, the history tells what happened the moment it happens, and a body that dies takes its
// label, its path and the focus along.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/capture/PngCodec.h"
#include "platform/capture/RgbImage.h"
#include "support/GameBinaryFixture.h"

namespace {

using nlohmann::json;

class PlayViewE2e : public sky::test::GameBinaryFixture {
 protected:
  PlayViewE2e() : GameBinaryFixture("skyloom-play-view") {}

  static const json& Fields(const json& dump, const std::string& path, const std::string& type) {
    static const json none = json::object();
    const json* o = Find(dump["objects"], path);
    const json* c = o ? Component(*o, type) : nullptr;
    return c ? (*c)["fields"] : none;
  }
  static std::string TextOf(const json& dump, const std::string& path) {
    const json& f = Fields(dump, path, "Text");
    return f.contains("text") ? f["text"].get<std::string>() : "<none>";
  }
  // The object carrying a CelestialObject whose object is named `name`, anywhere in the tree.
  static const json* Body(const json& objects, const std::string& name) {
    for (const json& o : objects) {
      if (o["name"] == name && Component(o, "CelestialObject")) return &o;
      if (const json* found = Body(o["children"], name)) return found;
    }
    return nullptr;
  }
  static const json* Parent(const json& objects, const json& child) {
    for (const json& o : objects) {
      for (const json& c : o["children"])
        if (&c == &child) return &o;
      if (const json* found = Parent(o["children"], child)) return found;
    }
    return nullptr;
  }
};

TEST_F(PlayViewE2e, TheHistoryListsARetireAtOnceAndTheLogKeepsItsOwnPace) {
  sky::test::GameRun r = Play("10 tap Sol Button\n20 key space down\n30 key space up\n40 key r down\n41 key r up\n"
                              "42 key y down\n43 key y up\n45 dump " + File("history.json") + "\n46 quit\n",
                              "--headless --seed 3");
  ASSERT_EQ(r.status, 0) << r.err;
  const json d = Dump("history.json");
  EXPECT_EQ((*Find(d["objects"], "Interface/History Menu"))["active"], true);
  const std::string rows = TextOf(d, "Interface/History Menu/History Panel/History List/History Entries");
  const std::string first = rows.substr(0, rows.find('\n'));
  EXPECT_NE(first.find("Retired all satellites from 'Sun'"), std::string::npos) << rows;
  EXPECT_EQ(first.substr(0, 5), "00:00");
  EXPECT_EQ(TextOf(d, "Interface/History Menu/History Panel/History Position").substr(0, 2), "1-");
  // The scrolling log shows its lines one by one on its own timing.
  EXPECT_EQ(TextOf(d, "Interface/HUD/Message Log Text").find("Retired"), std::string::npos);
}

TEST_F(PlayViewE2e, TheCardsNumbersAreTheScenes) {
  // Mercury in focus, one satellite round it, then paused so the bodies hold still.
  sky::test::GameRun r = Play("10 tap Sol Button\n20 key tab down\n21 key tab up\n30 key space down\n31 key space up\n"
                              "60 key escape down\n61 key escape up\n90 dump " + File("card.json") + "\n91 quit\n",
                              "--headless --seed 3");
  ASSERT_EQ(r.status, 0) << r.err;
  const json d = Dump("card.json");
  ASSERT_EQ(d["timeScale"], 0.0);
  const json* mercury = Body(d["objects"], "Mercury");
  const json* sun = Body(d["objects"], "Sun");
  ASSERT_TRUE(mercury && sun);
  const json* sphere = Find((*mercury)["children"], "Components/Body");
  ASSERT_NE(sphere, nullptr);
  ASSERT_NE(Component(*sphere, "ItemHealth"), nullptr);
  const json& health = (*Component(*sphere, "ItemHealth"))["fields"];
  const std::string card = "Interface/Game Control Menu/Body Card ";
  char expected[128];
  std::snprintf(expected, sizeof expected, "Planet, health %.0f / %.0f", health["health"].get<double>(),
                health["maxHealth"].get<double>());
  EXPECT_EQ(TextOf(d, card + "Kind"), expected);
  EXPECT_EQ(TextOf(d, card + "Satellites").substr(0, 14), "Satellites: 1,");

  double dist = 0.0;
  for (int i = 0; i < 3; ++i) {
    const double a = (*mercury)["position"][i].get<double>() - (*sun)["position"][i].get<double>();
    dist += a * a;
  }
  const json& co = (*Component(*mercury, "CelestialObject"))["fields"];
  const json* pivot = Parent(d["objects"], *mercury);
  ASSERT_NE(pivot, nullptr);
  const json& orbit = (*Component(*pivot, "EllipticSpinController"))["fields"];
  const double a = orbit["majorRadius"].get<double>(), b = orbit["minorRadius"].get<double>();
  std::snprintf(expected, sizeof expected, "Orbit: %.0f from Sun, %.1f RPM, e=%.4f", std::sqrt(dist),
                co["orbitalPeriod"].get<double>(), std::sqrt(1.0 - (b / a) * (b / a)));
  EXPECT_EQ(TextOf(d, card + "Orbit"), expected);
}

TEST_F(PlayViewE2e, ABodyThatDiesHandsTheFocusOnAndLeavesNoLabel) {
  // Mercury (300 health) in focus, four missiles (100 each) one second apart.
  std::string script = "10 tap Sol Button\n20 key tab down\n21 key tab up\n";
  for (int f = 40; f <= 220; f += 60)
    script += std::to_string(f) + " key f down\n" + std::to_string(f + 1) + " key f up\n";
  script += "560 key y down\n561 key y up\n565 dump " + File("after.json") + "\n566 quit\n";
  sky::test::GameRun r = Play(script, "--headless --seed 3 --frames 600");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GE(Count(r.log, "Zooming to Mercury"), 1);
  // The focus moved on the moment Mercury died, as Tab would have.
  std::vector<std::string> zooms;
  for (const std::string& l : r.log)
    if (l.rfind("Zooming to ", 0) == 0) zooms.push_back(l.substr(11));
  ASSERT_GE(zooms.size(), 3u) << "Sun, Mercury, then the next";
  EXPECT_EQ(zooms[2], "Venus");
  const json d = Dump("after.json");
  const json* um = Component(*Find(d["objects"], "Universe"), "UniverseManager");
  EXPECT_EQ((*um)["fields"]["cyclingCOIndex"], 2);
  EXPECT_EQ(TextOf(d, "Interface/Game Control Menu/Body Text"), "Venus");
  // No label names the dead body.
  const json* labels = Find(d["objects"], "Interface/HUD/Body Labels");
  ASSERT_NE(labels, nullptr);
  for (const json& label : (*labels)["children"]) {
    if (label["active"] != true) continue;
    EXPECT_NE((*Component(label, "Text"))["fields"]["text"], "Mercury");
  }
  // The history told the launches, the hits and the death, which the message log never shows.
  const std::string rows = TextOf(d, "Interface/History Menu/History Panel/History List/History Entries");
  for (const char* told : {"Mercury destroyed", "Hit: Mercury, health 200 of 300", "launched at Mercury",
                           "Zooming to Venus"})
    EXPECT_NE(rows.find(told), std::string::npos) << told << " in\n" << rows;
  for (const std::string& l : r.log) EXPECT_EQ(l.find("destroyed"), std::string::npos) << l;
}

// In a window: the brackets stand round the body in focus, in the focus colour.
TEST_F(PlayViewE2e, TheFocusMarkerSurroundsTheBodyInAWindowedPicture) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  sky::test::GameRun r = Play("10 tap Sol Button\n60 dump " + File("marker.json") + "\n60 screenshot " +
                                  File("marker.png") + "\n65 quit\n",
                              "--seed 3 --dt 0.016667 --size 1280x720");
  if (r.out.find("No window") != std::string::npos) GTEST_SKIP() << "no window could be made";
  ASSERT_EQ(r.status, 0) << r.err;
  const json d = Dump("marker.json");
  const json* marker = Find(d["objects"], "Interface/HUD/Focus Marker");
  ASSERT_NE(marker, nullptr);
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  int arms = 0;
  for (const json& part : (*marker)["children"]) {
    if (part["active"] != true || part["name"] == "Focus Arrow") continue;
    ++arms;
    x0 = std::min(x0, part["rect"][0].get<double>());
    y0 = std::min(y0, part["rect"][1].get<double>());
    x1 = std::max(x1, part["rect"][2].get<double>());
    y1 = std::max(y1, part["rect"][3].get<double>());
  }
  ASSERT_EQ(arms, 8);
  std::string png = Slurp(File("marker.png"));
  sky::RgbImage image;
  ASSERT_TRUE(sky::PngCodec::Decode(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(), image));
  auto pixel = [&](double x, double y) { return image.At(static_cast<int>(x), image.height - 1 - static_cast<int>(y)); };
  // The Sun fills the middle of the box (a thin orbit line may cross a point or two of it);
  // each corner is drawn in the focus colour (orange).
  int sunny = 0;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      const std::uint8_t* p = pixel(x0 + (x1 - x0) * (i + 2.5) / 8.0, y0 + (y1 - y0) * (j + 2.5) / 8.0);
      sunny += p[0] > 200 && p[1] > 150;
    }
  EXPECT_GE(sunny, 12) << "the Sun's yellow, not the dark of space";
  for (auto [cx, cy] : {std::pair{x0 + 1, y0 + 1}, std::pair{x1 - 2, y0 + 1}, std::pair{x0 + 1, y1 - 2},
                        std::pair{x1 - 2, y1 - 2}}) {
    const std::uint8_t* c = pixel(cx, cy);
    EXPECT_GT(c[0], 200) << cx << "," << cy;
    EXPECT_GT(c[1], 150);
    EXPECT_LT(c[2], 160) << "orange, the focus colour";
  }
}

}  // namespace
