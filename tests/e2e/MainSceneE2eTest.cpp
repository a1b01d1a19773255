// Drives the real game binary headless through scenario scripts, reading its "log:" lines and
// scene dumps, the way a player's session would go.
#include <gtest/gtest.h>

#include "support/GameBinaryFixture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "platform/Math.h"
#include "platform/capture/PngCodec.h"
#include "platform/capture/RgbImage.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using sky::test::GameRun;

// Holds the two ways to start the game from a script. A test writes lines of the form "<frame>
// <command>", gets back a GameRun and checks its status, out, err and log; scene dumps that the
// script wrote under File(...) are then read with Dump and searched with Find (a slash-separated
// path) and Component (a type name). Tests check the status before reading a dump, since the dump
// files come out of that run.
class MainSceneE2e : public sky::test::GameBinaryFixture {
 protected:
  MainSceneE2e() : GameBinaryFixture("skyloom-e2e") {}

  // The extra options replace the default instead of adding to it, so a caller that passes its own
  // and still wants the fixed seed has to repeat it, as in "--seed 11 --dt 0.02".
  GameRun Play(const std::string& script, const std::string& extra = "--seed 11") {
    return Run(script, "--headless " + extra);
  }
  // Passes the options on without "--headless", for a run in a window. The base class has to be
  // named in the call: a plain Play(script, options) would pick the Play above, which calls Run
  // again, and the two would call each other without end.
  GameRun Run(const std::string& script, const std::string& options) {
    return GameBinaryFixture::Play(script, options);
  }
};

// With a window the game opens the sound device; when that fails it says so once and runs on.
TEST_F(MainSceneE2e, AFailedSoundDeviceIsLoggedOnce) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display for the windowed run";
  // Uses Launch with its own argument list and environment, so neither "--headless" nor a script
  // comes in; "--frames 3" bounds the run instead. SDL knows no driver of this name, so opening
  // the sound device has to fail.
  const GameRun r = Launch({binary, "--frames", "3", "--data", File("data"), "--cache", File("cache")},
                           {{"SDL_AUDIODRIVER", "no-such-driver"}});
  EXPECT_EQ(r.status, 0);
  const std::string& out = r.out;
  // DISPLAY can be set and a window still not come up. That says nothing about sound, so the test
  // is skipped, not failed.
  if (out.find("No window") != std::string::npos) GTEST_SKIP() << "no window could be made";
  std::istringstream lines(out);
  std::vector<std::string> soundLines;
  // Gathers the "dev: " lines that speak of sound. rfind with position 0 is a prefix test, and
  // "udio" matches both "Audio" and "audio".
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("dev: ", 0) == 0 &&
        (line.find("udio") != std::string::npos || line.find("silent") != std::string::npos))
      soundLines.push_back(line);
  // Stops here unless there is exactly one line, because the next check indexes soundLines[0].
  ASSERT_EQ(soundLines.size(), 1u) << out;
  EXPECT_NE(soundLines[0].find("silently"), std::string::npos) << soundLines[0];
}

TEST_F(MainSceneE2e, StartScreenShowsOnlyTheGalaxySelection) {
  // The number opening each script line is the frame it acts on. The quit comes one frame after
  // the dump, so the file is there when the run ends.
  GameRun r = Play("5 dump " + File("start.json") + "\n6 quit\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // Find and Component return pointers into this json, so d has to stay alive as long as objects,
  // anchor and um are used.
  json d = Dump("start.json");
  const json& objects = d["objects"];
  // Hidden menus must be found as well: the dump lists inactive objects with "active" false, and a
  // missing one fails as a null pointer before its flag is compared.
  const std::pair<const char*, bool> menus[] = {
      {"Interface/Galaxy Selection Menu", true},
      {"Interface/Game Control Menu", false},
      {"Interface/Pause Menu", false},
      {"Interface/Snapshot Overlay", false},
      {"Interface/Chaos Parameters Menu", false},
      {"Interface/About Menu", false},
  };
  for (auto [path, shown] : menus) {
    const json* m = Find(objects, path);
    ASSERT_NE(m, nullptr) << path;
    EXPECT_EQ((*m)["active"], shown) << path;
  }
  const json* anchor = Find(objects, "Galaxy Anchor");
  ASSERT_NE(anchor, nullptr);
  EXPECT_TRUE((*anchor)["children"].empty());
  const json* um = Component(*Find(objects, "Universe"), "UniverseManager");
  ASSERT_NE(um, nullptr);
  // With no galaxy below the anchor the focus index is -1. In the Sol system the same field reads
  // 1 after the first Tab, as the Shift+Tab test below checks.
  EXPECT_EQ((*um)["fields"]["cyclingCOIndex"], -1);
  // The chaos sliders have reported their defaults although the menu was never opened.
  const json* chaos = Component(*Find(objects, "Interface/Chaos Parameters Menu"), "MenuChaosParameters");
  EXPECT_EQ((*chaos)["fields"]["planetMax"], 8);
  EXPECT_EQ((*chaos)["fields"]["moonPerPlanetMax"], 2);
  EXPECT_EQ((*chaos)["fields"]["energyMax"], 600.0);
  // Reaching the start screen writes no "log:" line, and time runs at normal speed because no
  // dialog is open.
  EXPECT_TRUE(r.log.empty());
  EXPECT_EQ(d["timeScale"], 1.0);
}

TEST_F(MainSceneE2e, RandomSystemFormsAndLogsInOrder) {
  // The 30 frames between the tap and the dump give the new system time to be built and travelled
  // to.
  GameRun r = Play("10 tap Random System Button\n40 dump " + File("galaxy.json") + "\n41 quit\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // Three entries are indexed below, so a shorter log must end the test here, with the output
  // printed.
  ASSERT_GE(r.log.size(), 3u) << r.out;
  EXPECT_NE(r.log[0].find(" formed with "), std::string::npos) << r.log[0];
  // 8 is the length of " planets" with its leading space. The line must have at least that many
  // characters for the subtraction to hold, which any line containing " formed with " does.
  EXPECT_EQ(r.log[0].substr(r.log[0].size() - 8), " planets");
  EXPECT_EQ(r.log[1], "Travelled to Uncharted");
  // The host's name is random, so it is cut from the log line: everything before " formed with ".
  // The same text must then turn up in the zoom message and as an object below the galaxy.
  std::string host = r.log[0].substr(0, r.log[0].find(" formed with "));
  EXPECT_EQ(r.log[2], "Zooming to " + host);
  json d = Dump("galaxy.json");
  const json* galaxy = Find(d["objects"], "Galaxy Anchor/Uncharted Galaxy");
  ASSERT_NE(galaxy, nullptr);
  EXPECT_NE(Find((*galaxy)["children"], host), nullptr) << "the host hangs below the galaxy";
  EXPECT_EQ((*Find(d["objects"], "Interface/Game Control Menu"))["active"], true);
  EXPECT_EQ((*Find(d["objects"], "Interface/Galaxy Selection Menu"))["active"], false);
}

// O and L switch the orbit paths and the labels, only while their buttons could be clicked, and
// the next run starts with the choice made.
TEST_F(MainSceneE2e, OrbitAndLabelKeysToggleAndTheNextRunKeepsTheChoice) {
  // Gives a null json when the object or its component is missing. Null equals neither true nor
  // false, so the comparison fails as an ordinary check instead of following a null pointer.
  auto shown = [&](const json& d, const char* path, const char* type) {
    const json* o = Find(d["objects"], path);
    const json* c = o ? Component(*o, type) : nullptr;
    return c ? (*c)["fields"]["shown"] : json();
  };
  auto caption = [&](const json& d, const char* path) {
    const json* o = Find(d["objects"], path);
    const json* c = o ? Component(*o, "Text") : nullptr;
    return c ? (*c)["fields"]["text"] : json();
  };
  const char* orbitsCaption = "Interface/Game Control Menu/View Panel/Orbits Button/Orbits Button Text";
  const char* labelsCaption = "Interface/Game Control Menu/View Panel/Labels Button/Labels Button Text";
  // The first O comes while paused and the second after Return has resumed play. If the blocked
  // press counted too, the two would cancel out and the paths would be on again in off.json, so
  // "off" there proves that exactly one press took effect.
  GameRun r = Play(
      "10 key 1 down\n11 key 1 up\n20 dump " + File("on.json") +
      "\n30 key Escape down\n31 key Escape up\n40 key O down\n41 key O up\n50 key Return down\n51 key Return up\n"
      "60 key O down\n61 key O up\n70 key L down\n71 key L up\n80 dump " +
      File("off.json") + "\n81 quit\n");
  ASSERT_EQ(r.status, 0) << r.err;
  json on = Dump("on.json"), off = Dump("off.json");
  EXPECT_EQ(shown(on, "Orbit Paths", "OrbitPaths"), true);
  EXPECT_EQ(shown(on, "Interface/HUD/Body Labels", "BodyLabels"), true);
  EXPECT_EQ(caption(on, orbitsCaption), "[O]  Orbits: on");
  // O pressed once behind the pause menu (nothing) and once in play; L once.
  EXPECT_EQ(shown(off, "Orbit Paths", "OrbitPaths"), false);
  EXPECT_EQ(shown(off, "Interface/HUD/Body Labels", "BodyLabels"), false);
  EXPECT_EQ(caption(off, orbitsCaption), "[O]  Orbits: off");
  EXPECT_EQ(caption(off, labelsCaption), "[L]  Labels: off");
  // This is the start of the message for a setting that could not be saved, so a count of zero
  // means that no press reported a failed save.
  EXPECT_EQ(Count(r.log, "The orbits setting"), 0);
  EXPECT_EQ(Count(r.log, "The labels setting"), 0);

  // Presses neither O nor L. The first run showed that both start out on, so "off" here can come
  // only from what that run stored in the test's data folder, which both runs share.
  GameRun again = Play("10 key 1 down\n11 key 1 up\n20 dump " + File("again.json") + "\n21 quit\n");
  ASSERT_EQ(again.status, 0) << again.err;
  json next = Dump("again.json");
  EXPECT_EQ(shown(next, "Orbit Paths", "OrbitPaths"), false);
  EXPECT_EQ(caption(next, labelsCaption), "[L]  Labels: off");
}

// Where the preferences cannot be written (here a folder stands in the file's place), O and L
// still switch for this run, and each press says on screen that the choice was not saved.
TEST_F(MainSceneE2e, AChoiceThatCannotBeSavedSaysSoOnScreen) {
  // Has to be made before the game starts. It also creates the data folder itself, and a directory
  // cannot be opened for writing as a file, so each attempt to save fails.
  fs::create_directories(File("data") + "/prefs.json");
  GameRun r = Play("10 key 1 down\n11 key 1 up\n20 key O down\n21 key O up\n30 key L down\n31 key L up\n40 dump " +
                   File("unsaved.json") + "\n41 quit\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Count(r.log, "The orbits setting could not be saved"), 1);
  EXPECT_EQ(Count(r.log, "The labels setting could not be saved"), 1);
  // Both streams are joined so that the count does not depend on which of them carries the
  // message.
  const std::string all = r.out + r.err;
  std::size_t devLines = 0;
  for (std::size_t at = all.find("Preferences not saved"); at != std::string::npos;
       at = all.find("Preferences not saved", at + 1))
    ++devLines;
  // One line for the O press and one for the L press; a retry or a repeated report would raise the
  // count.
  EXPECT_EQ(devLines, 2u) << all;
  json d = Dump("unsaved.json");
  const json* paths = Find(d["objects"], "Orbit Paths");
  ASSERT_NE(paths, nullptr);
  EXPECT_EQ((*Component(*paths, "OrbitPaths"))["fields"]["shown"], false) << "the choice holds for this run";
  // The failed saves must leave what stands in the file's place alone, neither removing nor
  // replacing it.
  EXPECT_TRUE(fs::is_directory(File("data") + "/prefs.json"));
}

TEST_F(MainSceneE2e, HeldFireDeploysAtMostEveryPollAndRetireClearsThem) {
  // 60 frames of 1/60 s: one second of held Fire1.
  GameRun r = Play("10 tap Sol Button\n20 button Fire1 down\n80 button Fire1 up\n90 dump " + File("fired.json") +
                   "\n100 tap Retire Button\n130 dump " + File("retired.json") + "\n131 quit\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // Each deployment writes one log line, so this count is compared both with the polling limits
  // and with the number of objects in the dump.
  int deployed = Count(r.log, "Deployed satellite on e=");
  EXPECT_GE(deployed, 15);
  // One second holds 1 / 0.05 = 20 intervals, and the poll at the start makes 21. The lower bound
  // leaves room for polls that slip by a frame: at 1/60 s, 0.05 s is three frames, and a poll on
  // every fourth frame still gives 60 / 4 = 15.
  EXPECT_LE(deployed, 21) << "polling happens at most every 0.05 s of real time";
  EXPECT_EQ(Count(r.log, "Retired all satellites from 'Sun'"), 1);
  // Counts the satellites at any depth below the anchor, since they hang under the body they
  // circle. The walker is a std::function because it has to call itself by name.
  auto satellites = [&](const std::string& file) {
    json d = Dump(file);
    int n = 0;
    std::function<void(const json&)> walk = [&](const json& o) {
      // Objects named "Body" can carry the same tag; leaving them out gives one count per
      // satellite, which can be set against the log.
      if (o["tag"] == "Satellite" && o["name"] != "Body") ++n;
      for (const json& c : o["children"]) walk(c);
    };
    walk(*Find(d["objects"], "Galaxy Anchor"));
    return n;
  };
  EXPECT_EQ(satellites("fired.json"), deployed);
  EXPECT_EQ(satellites("retired.json"), 0);
}

TEST_F(MainSceneE2e, CancelPausesAndStartScreenClearsTheGalaxy) {
  // Cancel is held for two frames, then ten frames after the paused dump the pause menu's own
  // button leads back to the start screen.
  GameRun r = Play("10 tap Twin Suns Button\n20 button Cancel down\n22 button Cancel up\n30 dump " +
                   File("paused.json") + "\n40 tap Pause Start Screen Button\n50 dump " + File("start.json") +
                   "\n51 quit\n");
  ASSERT_EQ(r.status, 0) << r.err;
  json paused = Dump("paused.json");
  EXPECT_EQ((*Find(paused["objects"], "Interface/Pause Menu"))["active"], true);
  // A paused game shows as time scale 0. The start screen must bring it back to 1, which is
  // checked at the end.
  EXPECT_EQ(paused["timeScale"], 0.0);
  json start = Dump("start.json");
  // Dumps list inactive objects too, so an empty list means that the galaxy is gone and not merely
  // hidden.
  EXPECT_TRUE((*Find(start["objects"], "Galaxy Anchor"))["children"].empty());
  EXPECT_EQ((*Find(start["objects"], "Interface/Galaxy Selection Menu"))["active"], true);
  EXPECT_EQ((*Find(start["objects"], "Interface/Pause Menu"))["active"], false);
  EXPECT_EQ(start["timeScale"], 1.0);
}

// Key taps, one every ten frames, each followed by a dump of the scene five frames later.
struct KeyStep {
  const char* key;
  double timeScale;                // in the dump after the tap
  std::vector<std::string> shown;  // the menus shown then, in drawing order
  const char* held = nullptr;      // a key held around the tap (Alt for Alt+Enter)
};

// Looks only at the direct children of the root object "Interface" and keeps the dump's order.
// Comparing the result with a list therefore checks which menus are up and also which is drawn
// over which.
std::vector<std::string> ShownMenus(const json& dump) {
  std::vector<std::string> shown;
  for (const json& o : dump["objects"])
    if (o["name"] == "Interface")
      for (const json& menu : o["children"])
        if (menu["active"] == true && menu["name"] != "HUD" && menu["name"] != "Timed Messages")  // always up
          shown.push_back(menu["name"]);
  return shown;
}

// Plays each sequence in a game of its own, so no state leaks from one to the next. After each tap
// it compares the time scale and the exact list of shown menus.
TEST_F(MainSceneE2e, KeysBehindADialogDoNothingAndTheDialogsKeysActOnTheTopmost) {
  const std::string start = "Galaxy Selection Menu";
  struct Sequence {
    const char* name;
    std::vector<KeyStep> steps;
  };
  // Read a step as a key and the state it must leave behind; a state equal to the one before means
  // that the key did nothing. In the first sequence "c" is pressed behind About, and the Enter
  // that closes About must show the bare start screen, not a chaos dialog that had opened
  // underneath. In the last, the plain Enter resumes, which shows that the one with Alt had left
  // the game paused.
  const std::vector<Sequence> sequences = {
      {"about, then chaos behind it, then two Enters, Sol and back",
       {{"a", 0.0, {start, "About Menu"}},
        {"c", 0.0, {start, "About Menu"}},
        {"return", 1.0, {start}},
        {"return", 1.0, {start}},
        {"1", 1.0, {"Game Control Menu"}},
        {"b", 1.0, {start}}}},
      {"a galaxy key behind the about dialog", {{"a", 0.0, {start, "About Menu"}}, {"1", 0.0, {start, "About Menu"}}}},
      {"about behind the chaos dialog",
       {{"c", 0.0, {start, "Chaos Parameters Menu"}},
        {"a", 0.0, {start, "Chaos Parameters Menu"}},
        {"return", 1.0, {start}}}},
      {"Escape closes the about dialog", {{"a", 0.0, {start, "About Menu"}}, {"escape", 1.0, {start}}}},
      {"Escape closes the chaos dialog", {{"c", 0.0, {start, "Chaos Parameters Menu"}}, {"escape", 1.0, {start}}}},
      {"Escape pauses, Escape resumes, and the game stays resumed",
       {{"1", 1.0, {"Game Control Menu"}},
        {"escape", 0.0, {"Game Control Menu", "Pause Menu"}},
        {"escape", 1.0, {"Game Control Menu"}}}},
      {"Y opens the history, Escape closes it without pausing, Y opens and closes it again",
       {{"1", 1.0, {"Game Control Menu"}},
        {"y", 0.0, {"Game Control Menu", "History Menu"}},
        {"escape", 1.0, {"Game Control Menu"}},
        {"y", 0.0, {"Game Control Menu", "History Menu"}},
        {"y", 1.0, {"Game Control Menu"}}}},
      {"Alt+Enter in the pause menu toggles full screen only",
       {{"1", 1.0, {"Game Control Menu"}},
        {"escape", 0.0, {"Game Control Menu", "Pause Menu"}},
        {"return", 0.0, {"Game Control Menu", "Pause Menu"}, "left alt"},
        {"return", 1.0, {"Game Control Menu"}}}},
  };
  for (const Sequence& seq : sequences) {
    SCOPED_TRACE(seq.name);
    std::string script;
    // Step i is tapped at frame 10 + 10 * i. The third, for example, goes down at 30, up at 31 and
    // is dumped at 35, well before the fourth begins at 39 or 40.
    int frame = 10;
    for (std::size_t i = 0; i < seq.steps.size(); ++i, frame += 10) {
      const KeyStep& step = seq.steps[i];
      // The held key goes down one frame before the tap and comes up one frame after its release,
      // so it is down for the whole tap.
      if (step.held) script += std::to_string(frame - 1) + " key " + step.held + " down\n";
      script += std::to_string(frame) + " key " + step.key + " down\n" + std::to_string(frame + 1) + " key " +
                step.key + " up\n";
      if (step.held) script += std::to_string(frame + 2) + " key " + step.held + " up\n";
      script += std::to_string(frame + 5) + " dump " + File("step" + std::to_string(i) + ".json") + "\n";
    }
    // The loop leaves frame ten past the last tap. With three steps it is 40, so the late dump is
    // at frame 100, 65 frames after the last step's dump at 35. This catches a state that flips
    // back by itself, such as a pause that returns after it was dismissed.
    script += std::to_string(frame + 60) + " dump " + File("later.json") + "\n" + std::to_string(frame + 61) +
              " quit\n";
    GameRun r = Play(script);
    ASSERT_EQ(r.status, 0) << r.err;
    for (std::size_t i = 0; i < seq.steps.size(); ++i) {
      SCOPED_TRACE(std::string("after ") + seq.steps[i].key);
      json d = Dump("step" + std::to_string(i) + ".json");
      EXPECT_EQ(d["timeScale"], seq.steps[i].timeScale);
      EXPECT_EQ(ShownMenus(d), seq.steps[i].shown);
    }
    json later = Dump("later.json");
    EXPECT_EQ(later["timeScale"], seq.steps.back().timeScale) << "a second later";
    EXPECT_EQ(ShownMenus(later), seq.steps.back().shown) << "a second later";
  }
}

TEST_F(MainSceneE2e, OkButtonsShowTheirKey) {
  // About is closed with its own button before the chaos dialog is opened, so each dump is taken
  // with a single dialog up.
  GameRun r = Play("10 tap About Button\n20 dump " + File("about.json") +
                   "\n21 tap About OK Button\n25 tap Chaos Parameters Button\n35 dump " + File("chaos.json") +
                   "\n36 quit\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::pair<const char*, const char*> captions[] = {
      {"about.json", "Interface/About Menu/About Panel/About OK Button/About OK Button Text"},
      {"chaos.json", "Interface/Chaos Parameters Menu/Chaos Panel/Chaos OK Button/Chaos OK Button Text"},
  };
  for (auto [file, path] : captions) {
    json d = Dump(file);
    const json* text = Find(d["objects"], path);
    ASSERT_NE(text, nullptr) << path;
    EXPECT_EQ((*Component(*text, "Text"))["fields"]["text"], "[Enter]  OK") << path;
  }
}

TEST_F(MainSceneE2e, NothingOfTheStartScreenShowsThroughTheAboutDialog) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  // In a window: open About, then picture the frame and dump where the start screen's widgets are.
  GameRun r = Run("10 key a down\n11 key a up\n40 dump " + File("about.json") + "\n40 screenshot " + File("about.png") +
                      "\n45 quit\n",
                  "--seed 11 --dt 0.016667");
  // The dump and the screenshot were both asked for at frame 40, so the widget positions in the
  // one belong to the picture in the other. This test goes through Run because a picture needs the
  // game to draw into a window.
  ASSERT_EQ(r.status, 0) << r.err;
  std::string png = Slurp(File("about.png"));
  sky::RgbImage image;
  // The string holds plain char while the decoder takes unsigned bytes, hence the cast. The size
  // is passed along because PNG data contains zero bytes.
  ASSERT_TRUE(sky::PngCodec::Decode(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(), image)) << r.err;
  json d = Dump("about.json");
  // The caption of a start-screen button that lies under an empty stretch of the dialog's panel:
  // across it the panel must read one colour, give or take what a near opaque panel lets through.
  const json* caption = Find(
      d["objects"],
      "Interface/Galaxy Selection Menu/Galaxy Buttons/Chaos Parameters Button/Chaos Parameters Button Text");
  ASSERT_NE(caption, nullptr);
  const int cx = static_cast<int>((*caption)["position"][0].get<double>());
  // The dump measures y from the bottom of the screen and the image counts rows from the top. With
  // a height of 720, y = 100 becomes row 619.
  const int cy = image.height - 1 - static_cast<int>((*caption)["position"][1].get<double>());
  // The largest difference between the brightest and darkest value of one colour channel. A
  // channel that runs from 20 to 23 gives 3 and passes; letters showing through and lifting it to
  // 40 would give 20 and fail.
  int spread = 0;
  for (int channel = 0; channel < 3; ++channel) {
    int lo = 255, hi = 0;
    // The window is 13 rows by 121 columns around the caption's position, so it takes in letters
    // as well as the gaps between them.
    for (int y = cy - 6; y <= cy + 6; ++y) {
      for (int x = cx - 60; x <= cx + 60; ++x) {
        // Checked before the pixel is read, so a caption lying off the picture ends the test
        // instead of reading outside the image.
        ASSERT_TRUE(x >= 0 && y >= 0 && x < image.width && y < image.height);
        const int v = image.At(x, y)[channel];
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
    }
    spread = std::max(spread, hi - lo);
  }
  EXPECT_LE(spread, 4) << "the caption behind the dialog shows through its panel";
}

TEST_F(MainSceneE2e, WhilePausedTheControlsKeysDoNothing) {
  // Sol, one satellite, then Escape; Tab, H and R behind the pause menu; then Enter resumes.
  GameRun r = Play(
      "10 tap Sol Button\n20 key space down\n21 key space up\n30 key escape down\n31 key escape up\n40 dump " +
      File("paused.json") +
      "\n50 key tab down\n51 key tab up\n60 key h down\n61 key h up\n70 key r down\n71 key r up\n80 dump " +
      File("after.json") + "\n90 key return down\n91 key return up\n100 dump " + File("resumed.json") + "\n101 quit\n");
  ASSERT_EQ(r.status, 0) << r.err;
  json paused = Dump("paused.json");
  json after = Dump("after.json");
  json resumed = Dump("resumed.json");
  EXPECT_EQ(ShownMenus(paused), (std::vector<std::string>{"Game Control Menu", "Pause Menu"}));
  // H would have hidden the controls and so changed this list, as the next test shows.
  EXPECT_EQ(ShownMenus(after), ShownMenus(paused));
  EXPECT_EQ(after["timeScale"], 0.0);
  // Reads the index of the focused body, which Tab steps. Paused and after are compared with each
  // other, so the test does not depend on which body had the focus.
  auto focus = [&](const json& d) {
    return (*Component(*Find(d["objects"], "Universe"), "UniverseManager"))["fields"]["cyclingCOIndex"];
  };
  EXPECT_EQ(focus(after), focus(paused)) << "Tab stepped the focus behind the pause menu";
  // Shows that there was a satellite to retire; without one, the zero below would prove nothing
  // about R.
  EXPECT_EQ(Count(r.log, "Deployed satellite on e="), 1);
  EXPECT_EQ(Count(r.log, "Retired all satellites"), 0) << "R retired satellites behind the pause menu";
  EXPECT_EQ(ShownMenus(resumed), (std::vector<std::string>{"Game Control Menu"}));
  EXPECT_EQ(resumed["timeScale"], 1.0);
}

TEST_F(MainSceneE2e, HiddenControlsKeepTheirKeysAndShiftTabStepsBack) {
  // Sol; H hides the controls; Tab, Tab, Shift+Tab; Escape pauses; Tab behind the pause menu.
  std::string script = "10 tap Sol Button\n20 key h down\n21 key h up\n";
  int frame = 30;
  // Appends one key tap and its dump to the script and moves frame on by ten, so the order of the
  // calls is the order of play. The third call starts at frame 50: Shift down at 49, Tab at 50 and
  // 51, Shift up at 52, dump at 55.
  auto tap = [&](const std::string& key, const std::string& dumpName, bool shift = false) {
    if (shift) script += std::to_string(frame - 1) + " key left shift down\n";
    script += std::to_string(frame) + " key " + key + " down\n" + std::to_string(frame + 1) + " key " + key + " up\n";
    if (shift) script += std::to_string(frame + 2) + " key left shift up\n";
    script += std::to_string(frame + 5) + " dump " + File(dumpName + ".json") + "\n";
    frame += 10;
  };
  tap("tab", "next");
  tap("tab", "next2");
  tap("tab", "back", true);
  tap("escape", "paused");
  tap("tab", "blocked");
  // After five taps from frame 30 this is frame 80, five frames past the last dump.
  script += std::to_string(frame) + " quit\n";
  GameRun r = Play(script);
  ASSERT_EQ(r.status, 0) << r.err;
  auto focus = [&](const std::string& name) {
    json d = Dump(name + ".json");
    return (*Component(*Find(d["objects"], "Universe"), "UniverseManager"))["fields"]["cyclingCOIndex"].get<int>();
  };
  EXPECT_EQ(focus("next"), 1);
  EXPECT_EQ(focus("next2"), 2);
  // Going back from 2 must give 1. A Shift that was ignored would give 3, and a Tab that was
  // ignored would leave 2.
  EXPECT_EQ(focus("back"), 1);
  // The overlay in place of the control menu shows that the controls are still hidden after three
  // Tabs, and that the pause menu opens over them all the same.
  EXPECT_EQ(ShownMenus(Dump("paused.json")), (std::vector<std::string>{"Snapshot Overlay", "Pause Menu"}));
  EXPECT_EQ(focus("blocked"), 1) << "Tab stepped the focus behind the pause menu";
  EXPECT_EQ(ShownMenus(Dump("next.json")), (std::vector<std::string>{"Snapshot Overlay"})) << "Tab showed nothing";
}

TEST_F(MainSceneE2e, ATapWithinOneFrameStillCounts) {
  // Down and up fed before the same frame: shorter than the 0.05 s between two polls.
  GameRun r = Play("10 tap Sol Button\n20 key space down\n20 key space up\n30 dump " + File("fired.json") +
                   "\n40 key escape down\n40 key escape up\n50 dump " + File("paused.json") + "\n51 quit\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // Exactly one: the short tap must neither be lost between two polls nor counted twice.
  EXPECT_EQ(Count(r.log, "Deployed satellite on e="), 1);
  json paused = Dump("paused.json");
  // A tap of Escape that counted twice would pause and resume again, leaving this menu hidden and
  // time running.
  EXPECT_EQ((*Find(paused["objects"], "Interface/Pause Menu"))["active"], true);
  EXPECT_EQ(paused["timeScale"], 0.0);
}

TEST_F(MainSceneE2e, BadScriptsStopWithStatusTwo) {
  GameRun malformed = Play("1 quit\n2 jump around\n");
  EXPECT_EQ(malformed.status, 2);
  EXPECT_NE(malformed.err.find("line 2"), std::string::npos) << malformed.err;
  // This script is well formed, so it is the tap itself that stops the run at frame 3, before the
  // quit at frame 10, and the message must name the button asked for.
  GameRun unknownTap = Play("3 tap No Such Button\n10 quit\n");
  EXPECT_EQ(unknownTap.status, 2);
  EXPECT_NE(unknownTap.err.find("No Such Button"), std::string::npos) << unknownTap.err;
  GameRun hiddenTap = Play("3 tap Resume Button\n10 quit\n");  // the pause menu is hidden
  EXPECT_EQ(hiddenTap.status, 2);
}

TEST_F(MainSceneE2e, MeterShowsTheFocusVelocityInTheControllerFrameAndStepsStyles) {
  // Earth is the fourth body; 1/50 s frames. The follow anchor copies the body once a frame
  // before the body moves, and the controller reads the sensor's previous sample, so the meter
  // at frame n shows the body's step from frame n-3 to n-2.
  const float dt = 0.02f;
  // Three taps step the focus from the first body to the fourth. With the delay described above,
  // the meter at frame 200 shows the step from 197 to 198, which is why those three frames are
  // dumped. The --dt value must equal dt, as the expected velocity is divided by it.
  GameRun r = Play(
      "10 tap Sol Button\n12 tap Cycle Focus Button\n14 tap Cycle Focus Button\n16 tap Cycle Focus Button\n"
      "197 dump " +
          File("a.json") + "\n198 dump " + File("b.json") + "\n200 dump " + File("c.json") +
          "\n210 key V down\n211 key V up\n230 dump " + File("d.json") + "\n231 quit\n",
      "--seed 11 --dt 0.02");
  ASSERT_EQ(r.status, 0) << r.err;
  // Confirms that the three taps did end on Earth; otherwise the meter would be compared with the
  // motion of another body.
  ASSERT_EQ(Count(r.log, "Zooming to Earth"), 1);
  // Searches the whole scene by name with an explicit stack, so it does not matter where in the
  // hierarchy Earth hangs.
  auto earth = [](const json& d) {
    std::vector<const json*> stack;
    for (const json& o : d["objects"]) stack.push_back(&o);
    while (!stack.empty()) {
      const json* o = stack.back();
      stack.pop_back();
      if ((*o)["name"] == "Earth") return sky::Vec3((*o)["position"][0], (*o)["position"][1], (*o)["position"][2]);
      for (const json& c : (*o)["children"]) stack.push_back(&c);
    }
    // The ASSERT macros return without a value and so cannot be used in a function that returns
    // one. The failure is recorded by hand and a zero vector is returned.
    ADD_FAILURE() << "no Earth";
    return sky::Vec3(0.f);
  };
  const json c = Dump("c.json");
  const json& rot = (*Find(c["objects"], "Universe"))["rotation"];
  // The dump stores a rotation as x, y, z, w, while the constructor takes w first, hence index 3
  // in front. The check below uses the absolute value of w because q and -q are the same rotation.
  const sky::Quat q(rot[3].get<float>(), rot[0].get<float>(), rot[1].get<float>(), rot[2].get<float>());
  // The controller's object is not turned, so the meter shows the velocity's own x, y and z
  // (the expectation comes from the dumps alone, not from the code that feeds the meter).
  ASSERT_NEAR(std::abs(q.w), 1.f, 1e-6f) << "the universe object is turned; the expectation below no longer holds";
  // Distance moved in one frame divided by the frame's length: 4 units along x in 0.02 s would be
  // 200 units per second.
  const sky::Vec3 expected = (earth(Dump("b.json")) - earth(Dump("a.json"))) / dt;
  ASSERT_GT(glm::length(expected), 100.f);  // Earth does move
  ASSERT_GT(std::abs(expected.x), 10.f);
  ASSERT_GT(std::abs(expected.z), 10.f);  // two axes that a swap would tell apart

  const std::string area = "Interface/Game Control Menu/Meter Panel/Meter Area/";
  // Object name and component type of each meter style. The position in this table is the number
  // that check takes, and V must step from entry 0 to entry 1.
  const std::pair<const char*, const char*> styles[] = {{"Bar Meter", "BarMeterXYZ"},
                                                        {"Cross Meter", "CrossBarRadialFillMeterXYZ"},
                                                        {"Wiper Bar Meter", "WiperBarMeterXYZ"},
                                                        {"Wiper Radial Meter", "WiperRadialFillMeterXYZ"}};
  // Checks that the manager points at the given style and that this one alone is active. An ASSERT
  // that fails in here leaves the lambda, not the test.
  auto check = [&](const json& d, int current) {
    const json* um = Component(*Find(d["objects"], "Universe"), "UniverseManager");
    EXPECT_EQ((*um)["fields"]["xyzMeter"], area + styles[current].first);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(styles[i].first);
      const json* meter = Find(d["objects"], area + styles[i].first);
      ASSERT_NE(meter, nullptr);
      EXPECT_EQ((*meter)["active"], i == current);
      ASSERT_NE(Component(*meter, styles[i].second), nullptr);
    }
  };
  check(c, 0);
  const json& bars = (*Component(*Find(c["objects"], area + "Bar Meter"), "BarMeterXYZ"))["fields"];
  // Dividing by 0.02 multiplies the rounding of the dumped positions by 50, so the margin is 0.05
  // plus a thousandth of the speed: 0.25 at 200 units per second.
  const float tolerance = 0.05f + 1e-3f * glm::length(expected);
  EXPECT_NEAR(bars["x"].get<float>(), expected.x, tolerance);
  EXPECT_NEAR(bars["y"].get<float>(), expected.y, tolerance);
  EXPECT_NEAR(bars["z"].get<float>(), expected.z, tolerance);

  // V steps to the cross style alone; the feed follows it there.
  const json d = Dump("d.json");
  check(d, 1);
  const json& cross = (*Component(*Find(d["objects"], area + "Cross Meter"), "CrossBarRadialFillMeterXYZ"))["fields"];
  // By frame 230 Earth has moved on and no pair of dumps gives its velocity then. So only the size
  // is checked, which is enough to show that the newly chosen meter is being fed.
  EXPECT_GT(std::abs(cross["x"].get<float>()) + std::abs(cross["z"].get<float>()), 100.f);
  EXPECT_GT(std::abs(cross["drawZ"].get<float>()), 10.f);
}

}  // namespace

namespace {
// The orbits below a galaxy in a dump, by the name of the body each carries.
void CollectOrbits(const json& object, std::map<std::string, json>& out) {
  // The controller sits on a pivot whose first child is the body carried round, as "Orbitee
  // Pebble" holds "Pebble", so that child's name becomes the key. The test for children comes
  // first because children[0] needs one. Of two bodies with the same name, the one visited later
  // would win.
  for (const json& c : object["components"])
    if (c["type"] == "EllipticSpinController" && !object["children"].empty())
      out[object["children"][0]["name"]] = c["fields"];
  // Goes on below the body just found, so the orbits of moons land in the same map as those of the
  // planets.
  for (const json& child : object["children"]) CollectOrbits(child, out);
}
}  // namespace

// A file the player wrote by hand is on the start screen; a broken one beside it is skipped with
// one line naming the file and the field, and changes nothing else.
TEST_F(MainSceneE2e, APlayersOwnSystemFileIsListedAndPlays) {
  fs::create_directories(File("data/galaxies"));
  // The "shape" field is one the game does not know. It must cost a notice and nothing more, since
  // this system still has to be listed and played. The unnamed stream is destroyed at the end of
  // the statement, which closes the file before the game starts.
  std::ofstream(File("data/galaxies/pebble.json")) << R"({"name": "Pebble World", "bodies": [
    {"name": "Pebble Star", "mass": 3000, "diameter": 500, "spin": 0.5, "look": {"kind": "star", "color": [1, 0.9, 0.6]}},
    {"name": "Pebble", "parent": 0, "mass": 100, "diameter": 120, "spin": 4, "tilt": 20, "shape": "round",
     "orbit": {"majorDiameter": 6000, "eccentricity": 0.1, "rpm": 2, "inclination": 5}, "look": {"kind": "rocky"}}]})";
  // The eccentricity 1.2 lies outside [0, 1). It belongs to the second body, and as bodies are
  // counted from 0 the message has to say bodies[1].
  std::ofstream(File("data/galaxies/broken.json")) << R"({"name": "Broken", "bodies": [
    {"name": "S", "mass": 1, "diameter": 1},
    {"name": "P", "parent": 0, "mass": 1, "diameter": 1, "orbit": {"majorDiameter": 10, "rpm": 1, "eccentricity": 1.2}}]})";
  GameRun r = Play("5 key f5 down\n6 key f5 up\n10 dump " + File("start.json") +
                   "\n12 tap Pebble World Button\n40 dump " + File("pebble.json") + "\n41 quit\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(
      r.out.find(
          "dev: Star system file 'broken.json' skipped: bodies[1].orbit.eccentricity: must be in [0, 1), got 1.2\n"),
      std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("dev: Star system file 'pebble.json': bodies[1].shape: unknown field, ignored\n"),
            std::string::npos);
  json start = Dump("start.json");
  const json* list = Find(start["objects"], "Interface/Galaxy Selection Menu/Galaxy List");
  ASSERT_NE(list, nullptr);
  std::vector<std::string> shown;
  for (const json& child : (*list)["children"])
    if (child["active"] == true && child["name"].get<std::string>().ends_with(" Button"))
      shown.push_back(child["name"]);
  // The game's own systems come first and the player's after them, with no button for the broken
  // file. The order matters because the number keys pick by position, as the next test does.
  EXPECT_EQ(shown, (std::vector<std::string>{"Reload Button", "Sol Button", "Twin Suns Button", "Moon Swarm Button",
                                             "Pebble World Button"}));
  const json* problems = Find(start["objects"], "Interface/Galaxy Selection Menu/Galaxy Problems Text");
  ASSERT_NE(problems, nullptr);
  // Uses at() because the component is reached through a const pointer: on a const json, at()
  // throws for a missing key, where operator[] requires the key to exist.
  EXPECT_NE(Component(*problems, "Text")->at("fields")["text"].get<std::string>().find("broken.json"),
            std::string::npos);
  const json* timed = Find(start["objects"], "Interface/Timed Messages/Timed Message Text");
  ASSERT_NE(timed, nullptr);
  EXPECT_EQ((*timed)["active"], true);
  EXPECT_EQ(Component(*timed, "Text")
                ->at("fields")["text"]
                .get<std::string>()
                .rfind("Star system file 'broken.json' skipped: ", 0),
            0u);

  // The journey is the very first entry, so the notices about the two files went out as "dev: "
  // lines and left the player's log alone.
  EXPECT_EQ(r.log[0], "Travelled to Pebble World");
  EXPECT_EQ(r.log[1], "Zooming to Pebble Star");
  json d = Dump("pebble.json");
  const json* galaxy = Find(d["objects"], "Galaxy Anchor/Pebble World Galaxy");
  ASSERT_NE(galaxy, nullptr);
  const json* planet = Find((*galaxy)["children"], "Pebble Star/Orbitee Pebble/Pebble");
  ASSERT_NE(planet, nullptr) << "the planet hangs on its pivot below the star";
  std::map<std::string, json> orbits;
  CollectOrbits(*galaxy, orbits);
  // One orbit for two bodies: the star has no parent and so no pivot.
  ASSERT_EQ(orbits.size(), 1u);
  EXPECT_EQ(orbits["Pebble"]["majorDiameter"], 6000.0);
  // The file gives the long axis and the eccentricity, and the short axis follows as major *
  // sqrt(1 - e * e). Here that is 6000 * sqrt(0.99), about 5969.92.
  EXPECT_NEAR(orbits["Pebble"]["minorDiameter"].get<double>(), 6000.0 * std::sqrt(1.0 - 0.01), 0.05);
  EXPECT_EQ(orbits["Pebble"]["rpm"], 2.0);
}

// Keep a random system, go back to the start screen, pick it from the list: the same bodies on
// the same orbits.
TEST_F(MainSceneE2e, AKeptRandomSystemIsListedOnReturnAndMovesTheSame) {
  // The system is dumped before S keeps it, and B then goes back to the start screen. Key 4 picks
  // the kept system because the three built-in ones stand before it in the list.
  GameRun r = Play("10 tap Random System Button\n30 dump " + File("random.json") + "\n32 key s down\n33 key s up\n" +
                   "40 dump " + File("kept.json") +
                   "\n50 key b down\n51 key b up\n60 key 4 down\n61 key 4 up\n90 dump " + File("again.json") +
                   "\n91 quit\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_FALSE(r.log.empty());
  const std::string host = r.log[0].substr(0, r.log[0].find(" formed with "));
  // The lambda is called on the spot so that the list can be const. It must hold a single file,
  // named after the host star.
  const std::vector<std::string> files = [&] {
    std::vector<std::string> names;
    for (const auto& f : fs::directory_iterator(File("data/galaxies"))) names.push_back(f.path().filename().string());
    return names;
  }();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0], host + ".json");
  EXPECT_NE(std::find(r.log.begin(), r.log.end(), "Kept as " + host + ".json"), r.log.end()) << r.out;
  // The search text stops at the opening quote because the path that follows depends on where the
  // test runs.
  EXPECT_NE(r.out.find("dev: Kept the system of " + host + " in '"), std::string::npos);
  // Kept once: the button goes until the next random system.
  EXPECT_EQ(
      (*Find(Dump("kept.json")["objects"], "Interface/Game Control Menu/Action Panel/Keep System Button"))["active"],
      false);
  // The button was there before S was pressed, so its absence in kept.json is the result of
  // keeping the system.
  EXPECT_EQ(
      (*Find(Dump("random.json")["objects"], "Interface/Game Control Menu/Action Panel/Keep System Button"))["active"],
      true);
  EXPECT_NE(std::find(r.log.begin(), r.log.end(), "Travelled to " + host), r.log.end()) << r.out;

  std::map<std::string, json> before, after;
  // Both dumps need names of their own, since the pointers taken below lead into them.
  const json randomDump = Dump("random.json"), againDump = Dump("again.json");
  const json* random = Find(randomDump["objects"], "Galaxy Anchor/Uncharted Galaxy");
  const json* again = Find(againDump["objects"], "Galaxy Anchor/" + host + " Galaxy");
  ASSERT_NE(random, nullptr);
  ASSERT_NE(again, nullptr);
  CollectOrbits(*random, before);
  CollectOrbits(*again, after);
  ASSERT_GT(before.size(), 0u);
  // Equal sizes, together with each name from before being found in after, mean that the two sets
  // of bodies are the same. The check above for at least one orbit keeps the loop from passing on
  // nothing.
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [name, orbit] : before) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(after.count(name));
    EXPECT_NEAR(after[name]["majorDiameter"].get<double>(), orbit["majorDiameter"].get<double>(), 1e-3);
    // The margin grows with the orbit: a long axis of 6000 allows 0.06. The rpm, in contrast, must
    // come back from the file unchanged.
    EXPECT_NEAR(after[name]["minorDiameter"].get<double>(), orbit["minorDiameter"].get<double>(),
                orbit["majorDiameter"].get<double>() * 1e-5);
    EXPECT_EQ(after[name]["rpm"], orbit["rpm"]);
  }
}

// Scripts and CI start straight in a system by name or file; a name that is neither stops the run.
TEST_F(MainSceneE2e, GalaxyOptionStartsInThatSystem) {
  // The quotes keep the two words together as one argument. The name is given in lower case on
  // purpose: it must still find "Twin Suns".
  GameRun r = Play("20 dump " + File("twin.json") + "\n21 quit\n", "--seed 11 --galaxy 'twin suns'");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GE(r.log.size(), 2u) << r.out;
  EXPECT_EQ(r.log[0], "Travelled to Twin Suns");
  json d = Dump("twin.json");
  EXPECT_NE(Find(d["objects"], "Galaxy Anchor/Twin Suns Galaxy/Alcyra"), nullptr);
  EXPECT_EQ((*Find(d["objects"], "Interface/Galaxy Selection Menu"))["active"], false);
  EXPECT_EQ((*Find(d["objects"], "Interface/Game Control Menu"))["active"], true);

  // Lies outside data/galaxies, so the game can reach it only through the path given to the
  // option. A lone body without an orbit is a complete system.
  std::ofstream(File("own.json")) << R"({"name": "Own", "bodies": [{"name": "Lone Star", "mass": 5, "diameter": 80}]})";
  r = Play("5 quit\n", "--galaxy '" + File("own.json") + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  // at() throws on an empty log, which the test framework reports as a failure of this test.
  EXPECT_EQ(r.log.at(0), "Travelled to Own");

  // Ends with the same status 2 as a bad script, and the message repeats the name that was not
  // found.
  r = Play("5 quit\n", "--galaxy Nowhere");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--galaxy: no star system named 'Nowhere'"), std::string::npos) << r.err;
}
