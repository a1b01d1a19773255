// Plays every screen of the real game headless at window sizes from a small landscape window to a
// 4K portrait phone, and checks each screen's layout from its scene dump: nothing cut off, no
// two widgets over each other, text and buttons large enough, and in play the middle of the view
// (where the body in focus is drawn) clear of panels and banners.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/GameBinaryFixture.h"
#include "support/LayoutRules.h"

namespace {

using nlohmann::json;
using sky::test::LayoutRules;

struct Screen {
  const char* name;
  bool inPlay;
  bool framed;  // the body in focus framed with [Z]
  const char* shown;  // the widget that tells the screen is on show
};

const Screen kScreens[] = {
    {"start", false, false, "Interface/Galaxy Selection Menu/Galaxy List/Galaxy Pager"},
    {"chaos", false, false, "Interface/Chaos Parameters Menu"},
    {"about", false, false, "Interface/About Menu"},
    {"play", true, true, "Interface/Game Control Menu"},
    {"message", true, true, "Interface/Timed Messages/Timed Message Text"},  // a picture's note up
    {"pause", false, false, "Interface/Pause Menu"},
    {"history", false, false, "Interface/History Menu"},
    {"snapshot", true, false, "Interface/Snapshot Overlay"},
    {"random", true, false, "Interface/Game Control Menu/Action Panel/Keep System Button"},
};

class LayoutSweepE2e : public sky::test::GameBinaryFixture {
 protected:
  LayoutSweepE2e() : GameBinaryFixture("skyloom-layout-sweep") {}

  // Ten systems of the player's own besides the shipped three: the start screen pages its list.
  void SetUp() override {
    GameBinaryFixture::SetUp();
    std::filesystem::create_directories(File("data/galaxies"));
    for (int i = 1; i <= 10; ++i)
      std::ofstream(File("data/galaxies/own-" + std::to_string(i) + ".json"))
          << R"({"name": "Own System )" << i
          << R"(", "bodies": [{"name": "Own Star", "mass": 3000, "diameter": 500, "spin": 0.5,
             "look": {"kind": "star", "color": [1, 0.9, 0.6]}}]})";
  }

  // A home of its own: the pictures the sweep takes go to the test's folder.
  sky::test::GameRun Sweep(const std::string& options) const {
    std::filesystem::create_directories(File("home"));
    return Play(Script(), options, "HOME='" + File("home") + "' XDG_CONFIG_HOME='" + File("home") + "/.config'");
  }

  // Every screen of kScreens in turn, a dump of each.
  std::string Script() const {
    std::string s;
    int f = 10;
    auto at = [&](int step, const std::string& command) {
      f += step;
      s += std::to_string(f) + " " + command + "\n";
    };
    auto press = [&](int step, const std::string& key) {
      at(step, "key " + key + " down");
      at(1, "key " + key + " up");
    };
    auto dump = [&](const std::string& name) { at(20, "dump " + File(name + ".json")); };
    dump("start");
    press(5, "c");
    dump("chaos");
    press(5, "escape");
    press(5, "a");
    dump("about");
    press(5, "escape");
    press(5, "1");
    at(5, "key space down");
    at(20, "key space up");
    press(5, "z");  // framed: the body as large as the free part of the view lets it be
    dump("play");
    press(5, "f12");  // the saved picture's note: three lines, for five seconds
    dump("message");
    press(5, "escape");
    dump("pause");
    press(5, "escape");
    press(5, "y");
    dump("history");
    press(5, "y");
    press(5, "h");
    dump("snapshot");
    press(5, "h");
    press(5, "b");
    press(5, "0");
    dump("random");
    at(5, "quit");
    return s;
  }
};

TEST_F(LayoutSweepE2e, EveryScreenKeepsItsLayoutAtEverySizeInBothOrientations) {
  // Text and buttons are measured in screen pixels at every size; the short landscape windows
  // (a phone held sideways, a wide low one) take the compact layout.
  const char* sizes[] = {"640x480",   "854x480", "800x800", "1024x768",  "1280x600", "1280x720",
                         "1920x1080", "3840x2160", "480x854", "1080x1920", "2160x3840"};
  for (const char* size : sizes) {
    SCOPED_TRACE(size);
    sky::test::GameRun r = Sweep(std::string("--headless --seed 5 --size ") + size);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const Screen& screen : kScreens) {
      SCOPED_TRACE(screen.name);
      const json d = Dump(std::string(screen.name) + ".json");
      const json* shown = LayoutRules::Find(d["objects"], screen.shown);
      ASSERT_NE(shown, nullptr) << screen.shown;
      EXPECT_EQ((*shown)["active"], true) << screen.shown << " is not on show";
      for (const std::string& fault : LayoutRules::Check(d, screen.inPlay, screen.framed)) ADD_FAILURE() << fault;
    }
  }
}

// The body in focus framed in the part of the view the panels and the banner leave: on a phone
// held upright that is the band above the banner, not the screen's middle, where the banner
// would cover the lower part of a framed star.
TEST_F(LayoutSweepE2e, TheFramedBodyIsClearOfTheBannerAndAFramingAtTheMiddleIsCaught) {
  sky::test::GameRun r = Sweep("--headless --seed 5 --size 1080x1920");
  ASSERT_EQ(r.status, 0) << r.err;
  const json played = Dump("play.json");
  sky::test::LayoutBox disc;
  ASSERT_TRUE(LayoutRules::FocusDisc(played, disc));
  EXPECT_GT(disc.Height(), 1920.f * 0.1f) << "a framed star is drawn large";
  EXPECT_TRUE(LayoutRules::Check(played, true, true).empty());
  // The same star framed as large at the screen's middle: the banner covers its lower part.
  json centred = played;
  json* marker = LayoutRules::FindMutable(centred["objects"], "Interface/HUD/Focus Marker");
  ASSERT_NE(marker, nullptr);
  const float dy = 960.f - 0.5f * (disc.y0 + disc.y1), dx = 540.f - 0.5f * (disc.x0 + disc.x1);
  for (json& c : (*marker)["children"])
    if (c.contains("rect"))
      c["rect"] = {c["rect"][0].get<float>() + dx, c["rect"][1].get<float>() + dy, c["rect"][2].get<float>() + dx,
                   c["rect"][3].get<float>() + dy};
  bool caught = false;
  for (const std::string& f : LayoutRules::Check(centred, true, true))
    caught |= f == "Ads/Ad Banner covers the body in focus";
  EXPECT_TRUE(caught);
  // The log's line and a timed message across the framed star, as they ran in the band before.
  const json noted = Dump("message.json");
  ASSERT_TRUE(LayoutRules::Check(noted, true, true).empty());
  for (const char* path : {"Interface/HUD/Message Log Text", "Interface/Timed Messages/Timed Message Text"}) {
    SCOPED_TRACE(path);
    json d = noted;
    json* text = LayoutRules::FindMutable(d["objects"], path);
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE((*text)["ink"].is_array());
    (*text)["ink"] = {0.0, 0.5 * (disc.y0 + disc.y1) - 20.0, 1080.0, 0.5 * (disc.y0 + disc.y1) + 20.0};
    bool across = false;
    for (const std::string& f : LayoutRules::Check(d, true, true))
      across |= f == std::string(path) + " covers the body in focus";
    EXPECT_TRUE(across);
  }
}

// The check itself: a panel moved over the middle of the view, or onto a button, is caught, and
// so are a button or a text too small on the screen and a text line its rect drops.
TEST_F(LayoutSweepE2e, APanelMovedOverTheMiddleOrAButtonIsCaught) {
  sky::test::GameRun r = Sweep("--headless --seed 5 --size 1280x720");
  ASSERT_EQ(r.status, 0) << r.err;
  const json played = Dump("play.json");
  ASSERT_TRUE(LayoutRules::Check(played, true).empty());
  const std::string panel = "Interface/Game Control Menu/Camera Panel";
  const json* fire = LayoutRules::Find(played["objects"], "Interface/Game Control Menu/Action Panel/Fire Button");
  ASSERT_NE(fire, nullptr);
  const struct {
    const char* name;
    json rect;
    const char* fault;
  } cases[] = {
      {"the middle of a 1280 x 720 view", {560.0, 300.0, 720.0, 420.0}, "Camera Panel covers the middle of the view"},
      {"half onto the Fire button",
       {(*fire)["rect"][0].get<double>() - 60.0, (*fire)["rect"][1].get<double>(),
        (*fire)["rect"][2].get<double>() - 60.0, (*fire)["rect"][3].get<double>()},
       "Camera Panel overlaps"},
      {"off the left edge", {-60.0, 300.0, 100.0, 420.0}, "Camera Panel is cut off"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    json d = played;
    json* moved = LayoutRules::FindMutable(d["objects"], panel);
    ASSERT_NE(moved, nullptr);
    (*moved)["rect"] = c.rect;
    bool caught = false;
    for (const std::string& f : LayoutRules::Check(d, true)) caught |= f.find(c.fault) != std::string::npos;
    EXPECT_TRUE(caught) << c.fault;
  }
  const std::string fireButton = "Interface/Game Control Menu/Action Panel/Fire Button";
  const double fireTop = (*fire)["rect"][3].get<double>();
  const struct {
    const char* name;
    std::string path;
    const char* key;
    json value;
    const char* fault;
  } small[] = {
      {"a button 39 pixels tall", fireButton, "rect",
       {(*fire)["rect"][0].get<double>(), fireTop - 39.0, (*fire)["rect"][2].get<double>(), fireTop},
       "Fire Button is shorter than a button may be"},
      {"a caption of 11.9 pixels", fireButton + "/Fire Button Text", "em", 11.9, "has text smaller than 12 px"},
      {"a line the name's rect drops", "Interface/Game Control Menu/Body Text", "hiddenLines", 1,
       "Body Text is cut off: lines do not fit its rect"},
  };
  for (const auto& c : small) {
    SCOPED_TRACE(c.name);
    json d = played;
    json* changed = LayoutRules::FindMutable(d["objects"], c.path);
    ASSERT_NE(changed, nullptr);
    (*changed)[c.key] = c.value;
    bool caught = false;
    for (const std::string& f : LayoutRules::Check(d, true)) caught |= f.find(c.fault) != std::string::npos;
    EXPECT_TRUE(caught) << c.fault;
  }
}

}  // namespace
