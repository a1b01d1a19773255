// Drives the real game binary headless through scenario scripts, reading its "log:" lines and
// scene dumps, the way a player's session would go.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct GameRun {
  int status = -1;
  std::vector<std::string> log;  // the "log: " lines, prefix removed
  std::string out, err;
};

class MainSceneE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    // The build's own binary, unless SKYLOOM_BIN points at another (an installed one).
    const char* bin = std::getenv("SKYLOOM_BIN");
    binary = bin ? bin : SKYLOOM_BIN_PATH;
    ASSERT_TRUE(fs::exists(binary)) << binary;
    dir = fs::temp_directory_path() / ("skyloom-e2e-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    if (!dir.empty()) fs::remove_all(dir);
  }

  std::string File(const std::string& name) const { return (dir / name).string(); }

  GameRun Play(const std::string& script, const std::string& extra = "--seed 11") {
    std::ofstream(File("script.txt")) << script;
    std::string cmd = "'" + binary + "' --headless " + extra + " --data '" + File("data") + "' --cache '" + File("cache") +
                      "' --script '" + File("script.txt") + "' > '" + File("out.txt") + "' 2> '" + File("err.txt") + "'";
    GameRun r;
    int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = Slurp(File("out.txt"));
    r.err = Slurp(File("err.txt"));
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("log: ", 0) == 0) r.log.push_back(line.substr(5));
    return r;
  }

  json Dump(const std::string& name) const { return json::parse(Slurp(File(name))); }

  static std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static const json* Find(const json& objects, const std::string& path) {
    std::size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (const json& o : objects) {
      if (o["name"] != head) continue;
      if (slash == std::string::npos) return &o;
      return Find(o["children"], path.substr(slash + 1));
    }
    return nullptr;
  }
  static const json* Component(const json& object, const std::string& type) {
    for (const json& c : object["components"])
      if (c["type"] == type) return &c;
    return nullptr;
  }
  static int Count(const std::vector<std::string>& log, const std::string& prefix) {
    int n = 0;
    for (const auto& l : log) n += l.rfind(prefix, 0) == 0;
    return n;
  }

  std::string binary;
  fs::path dir;
};

// With a window the game opens the sound device; when that fails it says so once and runs on.
TEST_F(MainSceneE2e, AFailedSoundDeviceIsLoggedOnce) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display for the windowed run";
  std::string cmd = "SDL_AUDIODRIVER=no-such-driver '" + binary + "' --frames 3 --data '" + File("data") + "' --cache '" +
                    File("cache") + "' > '" + File("out.txt") + "' 2> '" + File("err.txt") + "'";
  int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  const std::string out = Slurp(File("out.txt"));
  if (out.find("No window") != std::string::npos) GTEST_SKIP() << "no window could be made";
  std::istringstream lines(out);
  std::vector<std::string> soundLines;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("dev: ", 0) == 0 && (line.find("udio") != std::string::npos || line.find("silent") != std::string::npos))
      soundLines.push_back(line);
  ASSERT_EQ(soundLines.size(), 1u) << out;
  EXPECT_NE(soundLines[0].find("silently"), std::string::npos) << soundLines[0];
}

TEST_F(MainSceneE2e, StartScreenShowsOnlyTheGalaxySelection) {
  GameRun r = Play("5 dump " + File("start.json") + "\n6 quit\n");
  ASSERT_EQ(r.status, 0) << r.err;
  json d = Dump("start.json");
  const json& objects = d["objects"];
  const std::pair<const char*, bool> menus[] = {
      {"Interface/Galaxy Selection Menu", true}, {"Interface/Game Control Menu", false},
      {"Interface/Pause Menu", false},           {"Interface/Snapshot Overlay", false},
      {"Interface/Chaos Parameters Menu", false}, {"Interface/About Menu", false},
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
  EXPECT_EQ((*um)["fields"]["cyclingCOIndex"], -1);
  // The chaos sliders have reported their defaults although the menu was never opened.
  const json* chaos = Component(*Find(objects, "Interface/Chaos Parameters Menu"), "MenuChaosParameters");
  EXPECT_EQ((*chaos)["fields"]["planetMax"], 8);
  EXPECT_EQ((*chaos)["fields"]["moonPerPlanetMax"], 2);
  EXPECT_EQ((*chaos)["fields"]["energyMax"], 600.0);
  EXPECT_TRUE(r.log.empty());
  EXPECT_EQ(d["timeScale"], 1.0);
}

TEST_F(MainSceneE2e, RandomSystemFormsAndLogsInOrder) {
  GameRun r = Play("10 tap Random System Button\n40 dump " + File("galaxy.json") + "\n41 quit\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GE(r.log.size(), 3u) << r.out;
  EXPECT_NE(r.log[0].find(" formed with "), std::string::npos) << r.log[0];
  EXPECT_EQ(r.log[0].substr(r.log[0].size() - 8), " planets");
  EXPECT_EQ(r.log[1], "Travelled to Uncharted");
  std::string host = r.log[0].substr(0, r.log[0].find(" formed with "));
  EXPECT_EQ(r.log[2], "Zooming to " + host);
  json d = Dump("galaxy.json");
  const json* galaxy = Find(d["objects"], "Galaxy Anchor/Uncharted Galaxy");
  ASSERT_NE(galaxy, nullptr);
  EXPECT_NE(Find((*galaxy)["children"], host), nullptr) << "the host hangs below the galaxy";
  EXPECT_EQ((*Find(d["objects"], "Interface/Game Control Menu"))["active"], true);
  EXPECT_EQ((*Find(d["objects"], "Interface/Galaxy Selection Menu"))["active"], false);
}

TEST_F(MainSceneE2e, HeldFireDeploysAtMostEveryPollAndRetireClearsThem) {
  // 60 frames of 1/60 s: one second of held Fire1.
  GameRun r = Play("10 tap Sol Button\n20 button Fire1 down\n80 button Fire1 up\n90 dump " + File("fired.json") +
               "\n100 tap Retire Button\n130 dump " + File("retired.json") + "\n131 quit\n");
  ASSERT_EQ(r.status, 0) << r.err;
  int deployed = Count(r.log, "Deployed satellite on e=");
  EXPECT_GE(deployed, 15);
  EXPECT_LE(deployed, 21) << "polling happens at most every 0.05 s of real time";
  EXPECT_EQ(Count(r.log, "Retired all satellites from 'Sun'"), 1);
  auto satellites = [&](const std::string& file) {
    json d = Dump(file);
    int n = 0;
    std::function<void(const json&)> walk = [&](const json& o) {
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
  GameRun r = Play("10 tap Twin Suns Button\n20 button Cancel down\n22 button Cancel up\n30 dump " + File("paused.json") +
               "\n40 tap Pause Start Screen Button\n50 dump " + File("start.json") + "\n51 quit\n");
  ASSERT_EQ(r.status, 0) << r.err;
  json paused = Dump("paused.json");
  EXPECT_EQ((*Find(paused["objects"], "Interface/Pause Menu"))["active"], true);
  EXPECT_EQ(paused["timeScale"], 0.0);
  json start = Dump("start.json");
  EXPECT_TRUE((*Find(start["objects"], "Galaxy Anchor"))["children"].empty());
  EXPECT_EQ((*Find(start["objects"], "Interface/Galaxy Selection Menu"))["active"], true);
  EXPECT_EQ((*Find(start["objects"], "Interface/Pause Menu"))["active"], false);
  EXPECT_EQ(start["timeScale"], 1.0);
}

TEST_F(MainSceneE2e, BadScriptsStopWithStatusTwo) {
  GameRun malformed = Play("1 quit\n2 jump around\n");
  EXPECT_EQ(malformed.status, 2);
  EXPECT_NE(malformed.err.find("line 2"), std::string::npos) << malformed.err;
  GameRun unknownTap = Play("3 tap No Such Button\n10 quit\n");
  EXPECT_EQ(unknownTap.status, 2);
  EXPECT_NE(unknownTap.err.find("No Such Button"), std::string::npos) << unknownTap.err;
  GameRun hiddenTap = Play("3 tap Resume Button\n10 quit\n");  // the pause menu is hidden
  EXPECT_EQ(hiddenTap.status, 2);
}

}  // namespace
