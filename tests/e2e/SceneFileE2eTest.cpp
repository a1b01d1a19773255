#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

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
  // A session with satellites, a missile, a change of focus, a zoom, a kept random system and the two
  // dialogs opened and closed by their keys, dumped at frame 0, mid-way, with the about dialog open
  // and at the end; returns the dumps as written.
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
        "210 key equals down\n211 key equals up\n"
        "300 dump " +
        File(tag + "-1.json") +
        "\n"
        "320 key b down\n321 key b up\n"
        "360 key 0 down\n361 key 0 up\n"
        "420 key s down\n421 key s up\n"
        "440 key b down\n441 key b up\n"
        "450 key c down\n451 key c up\n"
        "460 key enter down\n461 key enter up\n"
        "470 key a down\n471 key a up\n"
        "475 dump " +
        File(tag + "-2.json") +
        "\n"
        "480 key enter down\n481 key enter up\n"
        "490 dump " +
        File(tag + "-3.json") + "\n";
    const test::GameRun run = Play(script, "--headless --seed 7 --frames 500 --scene '" + File(tag + ".json") + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_GT(Count(run.log, "Deployed satellite"), 5);
    EXPECT_EQ(Count(run.log, "Kept as "), 1);
    // The about dialog is open at the third dump and closed again by its key at the fourth.
    const json open = json::parse(Slurp(File(tag + "-2.json"))), closed = json::parse(Slurp(File(tag + "-3.json")));
    const json* aboutOpen = Find(open["objects"], "Interface/About Menu");
    const json* aboutClosed = Find(closed["objects"], "Interface/About Menu");
    EXPECT_TRUE(aboutOpen && (*aboutOpen)["active"] == true);
    EXPECT_TRUE(aboutClosed && (*aboutClosed)["active"] == false);
    return {Slurp(File(tag + "-0.json")), Slurp(File(tag + "-1.json")), Slurp(File(tag + "-2.json")),
            Slurp(File(tag + "-3.json"))};
  }
};

// An entry of a scene file's objects or templates, by name, at any depth.
json* Named(json& list, const std::string& name) {
  for (json& entry : list) {
    if (entry.value("name", "") == name) return &entry;
    if (auto it = entry.find("children"); it != entry.end())
      if (json* found = Named(*it, name)) return found;
  }
  return nullptr;
}

// A named entry of the file (a scratch object when there is none), and the fields of its first
// component of a type.
json& EntryOf(json& file, const std::string& name) {
  json* entry = Named(file["objects"], name);
  if (!entry) entry = Named(file["templates"], name);
  static json none;
  return entry ? *entry : (none = json::object());
}
json& FieldsOf(json& file, const std::string& name, const std::string& type) {
  json& entry = EntryOf(file, name);
  if (entry.contains("components"))
    for (json& c : entry["components"])
      if (c.value("type", "") == type) return c["fields"];
  static json none;
  return none = json::object();
}

// The scene is what the file says: one changed value in any of its sections shows in the dump at
// frame 0 and after a session with satellites, a missile and a kept system.
TEST_F(SceneFileE2e, OneChangedValueInTheFileShowsInTheDump) {
  const std::vector<std::string> fromShipped = Session(Shipped(), "shipped");
  for (const std::string& dump : fromShipped) ASSERT_GT(dump.size(), 1000u);
  struct Change {
    const char* what;
    std::function<void(json&)> apply;
  };
  const Change changes[] = {
      {"the vista's light", [](json& f) { FieldsOf(f, "Vista Light", "Light")["intensity"] = 1.25; }},
      {"a satellite template", [](json& f) { FieldsOf(f, "Surveyor", "CelestialObject")["diameter"] = 43; }},
      {"the controller", [](json& f) { FieldsOf(f, "Universe", "UniverseManager")["pcpGOToSetList"] = json::array(); }},
      {"the timed messages", [](json& f) { EntryOf(f, "Timed Message Text")["fontSize"] = 27; }},
      {"a meter's bar", [](json& f) { FieldsOf(f, "Bar Meter", "BarMeterXYZ")["xMax"] = 2000; }},
      {"a missile template", [](json& f) { FieldsOf(f, "Hornet", "Missile")["settings"]["initialSpeed"] = 1600; }},
      {"an ad placement", [](json& f) { FieldsOf(f, "Game Playing Banner", "AdBannerDock")["landscapeAnchor"] = {0.5, 0.1}; }},
      {"the house ads", [](json& f) { FieldsOf(f, "Ads", "SelfAdBanner")["landscapeWidthBoundRatio"] = 0.3; }},
      {"a column's portrait arrangement", [](json& f) { FieldsOf(f, "Action Panel", "StackLayout")["portrait"]["padding"] = 10; }},
      {"an upright slider", [](json& f) { EntryOf(f, "Sideway Slider")["upright"]["position"][0] = 110; }},
      {"a compact place", [](json& f) { EntryOf(f, "Title Text")["compact"]["position"][1] = -12; }},
      {"the list of systems", [](json& f) { EntryOf(f, "Galaxy List")["place"]["position"][0] = -300; }},
      {"the body card", [](json& f) { EntryOf(f, "Body Card Kind")["fontSize"] = 21; }},
      {"the keys kept while the controls hide", [](json& f) { FieldsOf(f, "Hidden Control Keys", "HiddenControlKeys")["buttons"].erase(0); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    json changed = Shipped();
    change.apply(changed);
    ASSERT_NE(changed, Shipped()) << "the change found nothing to change";
    const std::vector<std::string> fromChanged = Session(changed, "changed");
    for (std::size_t i = 0; i < fromShipped.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NE(fromChanged[i], fromShipped[i]);
    }
  }
}

// A new widget with a key is one block and one entry of the key table: its caption shows the key,
// and the key presses it.
TEST_F(SceneFileE2e, AWidgetWithAKeyIsOneBlockAndOneKeyEntry) {
  json file = Shipped();
  for (json& o : file["objects"]) {
    if (o.value("name", "") != "Interface") continue;
    o["children"].push_back(json::parse(R"({"generate": "Button", "name": "About Again Button",
        "place": {"anchor": [1, 0], "position": [-30, 170], "size": [340, 70], "pivot": [1, 0]},
        "bindings": {"onClick": [{"target": "Interface/About Menu", "type": "MenuAbout", "operation": "ShowMenu",
                                  "argument": true}]}})"));
  }
  file["keys"]["start"] = json::parse(R"([{"button": "Interface/About Again Button", "key": "t", "caption": "About"}])");
  std::ofstream(File("widget.json")) << file.dump(1);
  const test::GameRun run = Play("20 key t down\n21 key t up\n30 dump " + File("after.json") + "\n",
                                 "--headless --frames 32 --scene '" + File("widget.json") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  const json after = Dump("after.json");
  const json* caption = Find(after["objects"], "Interface/About Again Button/About Again Button Text");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ((*Component(*caption, "Text"))["fields"]["text"], "[T]  About");
  const json* about = Find(after["objects"], "Interface/About Menu");
  ASSERT_NE(about, nullptr);
  EXPECT_EQ((*about)["active"], true) << "the key pressed the new button, whose binding opened the dialog";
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
      {R"({"objects": [{"build": "Controller And Bindings"}]})",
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
