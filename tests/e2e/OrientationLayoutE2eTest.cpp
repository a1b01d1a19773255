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

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Box {
  float x0, y0, x1, y1;
  float Height() const { return y1 - y0; }
};

struct Widget {
  std::string path;   // "Interface/Pause Menu/Pause Panel/..."
  std::string group;  // the screen it belongs to: the canvas' child
  Box box;
  bool button = false;
};

bool HasComponent(const json& o, const char* type) {
  for (const json& c : o["components"])
    if (c["type"] == type && c["enabled"] == true) return true;
  return false;
}

Box ToBox(const json& a) { return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>(), a[3].get<float>()}; }

// What a player sees: every shown button and slider, every text's lines, and the panels that
// hold them (the widgets right below a screen's root).
void Collect(const json& o, const std::string& path, const std::string& group, int depth, std::vector<Widget>& out) {
  if (o["active"] != true) return;
  const std::string here = path.empty() ? o["name"].get<std::string>() : path + "/" + o["name"].get<std::string>();
  const std::string myGroup = depth == 1 ? o["name"].get<std::string>() : group;
  if (o.contains("rect") && depth >= 2) {
    Widget w{here, myGroup, ToBox(o["rect"])};
    w.button = HasComponent(o, "Button");
    const bool selectable = w.button || HasComponent(o, "Slider");
    if (HasComponent(o, "Text")) {
      if (o.contains("ink") && !o["ink"].is_null()) {
        w.box = ToBox(o["ink"]);
        out.push_back(w);
      }
    } else if (selectable || (depth == 2 && (HasComponent(o, "Image") || HasComponent(o, "RawImage")))) {
      out.push_back(w);
    }
  }
  for (const json& c : o["children"]) Collect(c, here, myGroup, depth + 1, out);
}

bool Related(const Widget& a, const Widget& b) {
  auto under = [](const std::string& child, const std::string& parent) { return child.rfind(parent + "/", 0) == 0; };
  return under(a.path, b.path) || under(b.path, a.path);
}

bool Overlap(const Box& a, const Box& b) {
  const float slack = 0.5f;  // pixels: touching edges are not an overlap
  return a.x0 < b.x1 - slack && b.x0 < a.x1 - slack && a.y0 < b.y1 - slack && b.y0 < a.y1 - slack;
}

class OrientationLayoutE2e : public sky::test::GameBinaryFixture {
 protected:
  OrientationLayoutE2e() : GameBinaryFixture("skyloom-orientation") {}

  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    GameBinaryFixture::SetUp();
  }
  json Dump(const std::string& name) const { return GameBinaryFixture::Dump(name + ".json"); }

  // Every rule of a finished screen, on one dump; returns the widgets it checked.
  std::vector<Widget> CheckScreen(const std::string& name, bool portrait) {
    SCOPED_TRACE(name);
    json d = Dump(name);
    const float w = d["screen"][0].get<float>(), h = d["screen"][1].get<float>();
    EXPECT_EQ(h > w, portrait);
    std::vector<Widget> widgets;
    const json* canvas = Find(d["objects"], "Interface");
    if (!canvas) {
      ADD_FAILURE() << "no interface";
      return widgets;
    }
    Collect(*canvas, "", "", 0, widgets);
    // The house ads draw over the interface on a canvas of their own.
    if (const json* ads = Find(d["objects"], "Ads"); ads && (*ads)["active"] == true)
      for (const json& c : (*ads)["children"]) Collect(c, "Ads", "Ads", 2, widgets);
    // A screen with a backdrop over the whole window (a dialog's shade) hides what is behind it.
    std::vector<std::string> modal;
    for (const Widget& x : widgets)
      if (x.box.x0 <= 0.5f && x.box.y0 <= 0.5f && x.box.x1 >= w - 0.5f && x.box.y1 >= h - 0.5f)
        modal.push_back(x.group);
    auto isModal = [&](const std::string& g) { return std::find(modal.begin(), modal.end(), g) != modal.end(); };
    auto isBackdrop = [&](const Widget& x) {
      return x.box.x0 <= 0.5f && x.box.y0 <= 0.5f && x.box.x1 >= w - 0.5f && x.box.y1 >= h - 0.5f;
    };
    const bool anyModal = !modal.empty();
    std::vector<const Widget*> seen;
    for (const Widget& x : widgets) {
      if (isBackdrop(x)) continue;
      // Under the dialog, unless it is drawn over every screen: the house banner, which the
      // portrait dialogs keep clear of (in landscape the About dialog is the banner's to share).
      if (anyModal && !isModal(x.group) && !(portrait && x.group == "Ads")) continue;
      seen.push_back(&x);
    }
    const float scale = portrait ? h / 1920.f : 1.f;  // pixels of one canvas unit in a 9:16 window
    for (const Widget* x : seen) {
      EXPECT_GE(x->box.x0, -1.f) << x->path << " is cut off on the left";
      EXPECT_GE(x->box.y0, -1.f) << x->path << " is cut off at the bottom";
      EXPECT_LE(x->box.x1, w + 1.f) << x->path << " is cut off on the right";
      EXPECT_LE(x->box.y1, h + 1.f) << x->path << " is cut off at the top";
      if (portrait && x->button) {
        EXPECT_GE(x->box.Height(), 96.f * scale - 0.5f) << x->path << " is smaller than a thumb";
      }
    }
    for (std::size_t i = 0; i < seen.size(); ++i)
      for (std::size_t j = i + 1; j < seen.size(); ++j)
        if (!Related(*seen[i], *seen[j])) {
          EXPECT_FALSE(Overlap(seen[i]->box, seen[j]->box)) << seen[i]->path << " overlaps " << seen[j]->path;
        }
    return widgets;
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
