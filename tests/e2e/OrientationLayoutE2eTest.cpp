// Plays the real game in a window that turns from landscape to portrait and back, and checks
// from scene dumps that every screen re-lays at once: nothing overlaps, nothing leaves the
// screen, buttons stay thumb-sized in portrait, and the game itself is left as it was.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameBinaryFixture.h"
#include "support/LayoutRules.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using sky::test::LayoutRules;
using sky::test::LayoutWidget;

class OrientationLayoutE2e : public sky::test::GameBinaryFixture {
 protected:
  OrientationLayoutE2e() : GameBinaryFixture("skyloom-orientation") {}

  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    GameBinaryFixture::SetUp();
  }
  json Dump(const std::string& name) const { return GameBinaryFixture::Dump(name + ".json"); }

  // Every rule of a finished screen, on one dump; returns the widgets it checked.
  std::vector<LayoutWidget> CheckScreen(const std::string& name, bool portrait) {
    SCOPED_TRACE(name);
    json d = Dump(name);
    EXPECT_EQ(d["screen"][1].get<float>() > d["screen"][0].get<float>(), portrait);
    // In play the body in focus is drawn in the middle of the view.
    const bool inPlay = name.rfind("play", 0) == 0 || name.rfind("snapshot", 0) == 0 || name == "back";
    for (const std::string& fault : LayoutRules::Check(d, inPlay)) ADD_FAILURE() << fault;
    return LayoutRules::Seen(d);
  }
};

TEST_F(OrientationLayoutE2e, TurningTheWindowReLaysEveryScreenAtOnceAndBack) {
  // Portrait at 1080 x 1920 needs a screen that tall; a smaller one still turns at 9:16.
  const char* portraitSize = "1080 1920";
  std::string s;
  int f = 10;
  auto at = [&](int step, const std::string& command) {
    f += step;
    s += std::to_string(f) + " " + command + "\n";
  };
  auto dump = [&](const std::string& name) { at(20, "dump " + File(name + ".json")); };
  // Keys rather than clicks: a resized window may report the real pointer moving under it.
  auto press = [&](int step, const std::string& key) {
    at(step, "key " + key + " down");
    at(1, "key " + key + " up");
  };
  auto screens = [&](const std::string& suffix) {
    // Start screen, its two dialogs, then play, its pause menu and the snapshot overlay.
    dump("start-" + suffix);
    press(5, "C");
    dump("chaos-" + suffix);
    press(5, "Return");
    press(5, "A");
    dump("about-" + suffix);
    press(5, "Return");
    press(5, "1");
    at(40, "button Cancel down");
    at(1, "button Cancel up");
    dump("pause-" + suffix);
    press(5, "Return");
    press(5, "H");
    dump("snapshot-" + suffix);
    press(5, "H");
    dump("play-" + suffix);
  };
  screens("landscape");
  at(5, std::string("resize ") + portraitSize);
  dump("turned");  // still in play: the game itself must not notice
  press(5, "B");
  screens("portrait");
  at(5, "resize 1280 720");
  dump("back");
  at(5, "quit");
  std::ofstream(File("script.txt")) << s;
  const sky::test::GameRun r =
      Launch({binary, "--size", "1280x720", "--seed", "5", "--dt", "0.0166", "--data", File("data"), "--cache",
              File("cache"), "--script", File("script.txt")},
             {{"SDL_AUDIODRIVER", "dummy"}});
  const std::string& out = r.out;
  if (out.find("No window") != std::string::npos) GTEST_SKIP() << "no window could be made";
  ASSERT_EQ(r.status, 0) << r.err;

  // One change each way, announced when the window turned.
  std::vector<std::string> changes;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("dev: Layout: ", 0) == 0) changes.push_back(line.substr(13));
  EXPECT_EQ(changes, (std::vector<std::string>{"portrait", "landscape"}));

  const std::pair<const char*, const char*> shownMenus[] = {
      {"start", "Galaxy Selection Menu"},
      {"chaos", "Chaos Parameters Menu"},
      {"about", "About Menu"},
      {"pause", "Pause Menu"},
      {"snapshot", "Snapshot Overlay"},
      {"play", "Game Control Menu"},
  };
  for (auto [screen, menu] : shownMenus) {
    for (bool portrait : {false, true}) {
      const std::string name = std::string(screen) + (portrait ? "-portrait" : "-landscape");
      const json d = Dump(name);
      const json* shown = Find(d["objects"], std::string("Interface/") + menu);
      ASSERT_NE(shown, nullptr) << menu;
      EXPECT_EQ((*shown)["active"], true) << name << ": " << menu << " is not shown";
      EXPECT_FALSE(CheckScreen(name, portrait).empty()) << name;
    }
  }

  // Every panel took its portrait layout: the reactions' rects and the columns.
  json turned = Dump("turned");
  int reactions = 0;
  std::vector<const json*> todo;
  for (const json& o : turned["objects"]) todo.push_back(&o);
  while (!todo.empty()) {
    const json& o = *todo.back();
    todo.pop_back();
    for (const json& c : o["children"]) todo.push_back(&c);
    const json* r = Component(o, "AutoRotateSetRectTransform");
    const json* rt = Component(o, "RectTransform");
    if (!r || !rt || (*r)["fields"]["rectXform"].is_null()) continue;  // not started (a hidden dialog)
    ++reactions;
    SCOPED_TRACE(o["name"].get<std::string>());
    EXPECT_EQ(rt->at("fields")["anchorMin"], (*r)["fields"]["portraitRectXform"]["anchorMin"]);
    EXPECT_EQ(rt->at("fields")["pivot"], (*r)["fields"]["portraitRectXform"]["pivot"]);
  }
  EXPECT_GT(reactions, 10);
  const json* actions = Find(turned["objects"], "Interface/Game Control Menu/Action Panel");
  ASSERT_NE(actions, nullptr);
  EXPECT_EQ((*Component(*actions, "StackLayout"))["fields"]["arrangement"]["columns"], 2);

  // Turning changed nothing in the game: same time scale, same screens shown, same focus.
  json before = Dump("play-landscape"), after = Dump("turned");
  EXPECT_EQ(before["timeScale"], after["timeScale"]);
  for (const char* path : {"Interface/Galaxy Selection Menu", "Interface/Game Control Menu", "Interface/Pause Menu",
                           "Interface/Snapshot Overlay", "Interface/Game Control Menu/Body Text",
                           "Interface/Game Control Menu/Galaxy Text"}) {
    SCOPED_TRACE(path);
    const json* b = Find(before["objects"], path);
    const json* a = Find(after["objects"], path);
    ASSERT_TRUE(a && b);
    EXPECT_EQ((*a)["active"], (*b)["active"]);
    if (const json* text = Component(*a, "Text")) {
      EXPECT_EQ((*text)["fields"]["text"], (*Component(*b, "Text"))["fields"]["text"]);
    }
  }
  const json* um = Component(*Find(after["objects"], "Universe"), "UniverseManager");
  const json* umBefore = Component(*Find(before["objects"], "Universe"), "UniverseManager");
  ASSERT_TRUE(um && umBefore);
  EXPECT_EQ((*um)["fields"]["cyclingCOIndex"], (*umBefore)["fields"]["cyclingCOIndex"]);

  // And back: the landscape layout again.
  json back = Dump("back");
  const json* actionsBack = Find(back["objects"], "Interface/Game Control Menu/Action Panel");
  ASSERT_NE(actionsBack, nullptr);
  EXPECT_EQ((*Component(*actionsBack, "StackLayout"))["fields"]["arrangement"]["columns"], 1);
  CheckScreen("back", false);
}

}  // namespace
