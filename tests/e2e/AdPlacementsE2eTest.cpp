// Drives the real game binary headless through the house ads' placements: the game-playing
// banner with the controls, the way-back interstitial and the pause menu's rewarded refill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/GameBinaryFixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each test writes a script of "frame command" lines, runs the game with it and then reads the
// scene dumps the script asked for. Nothing is observed while the game runs, so whatever a test
// wants to compare needs a dump at the right frame. The fixed seed keeps the runs repeatable, and
// about 60 frames make a second, which is how the frame numbers below turn into times.
class AdPlacementsE2e : public sky::test::GameBinaryFixture {
 protected:
  AdPlacementsE2e() : GameBinaryFixture("skyloom-ads-e2e") {}

  // Status, and the "log:" lines.
  int Play(const std::string& script, const std::string& platform, std::vector<std::string>* log = nullptr,
           const std::string& options = "") {
    // The options are joined straight onto the platform's name, so a caller's extra options must
    // begin with a space.
    const sky::test::GameRun r = GameBinaryFixture::Play(script,
                                                         "--headless --seed 5 --platform " + platform + options);
    if (log) log->insert(log->end(), r.log.begin(), r.log.end());
    return r.status;
  }
  // The shipped scene with a shell of debris round the start: every satellite takes a hit as it
  // comes into being, so a refill has something to heal. Returns the options that load it.
  std::string WoundingScene() {
    const char* assets = std::getenv("SKYLOOM_ASSETS");
    std::ifstream in(std::string(assets ? assets : "data") + "/scenes/main.json");
    json scene = json::parse(in);
    // The sphere is wide enough to enclose the playing area, and the tag list limits its 20 damage
    // to satellites, leaving the bodies unharmed.
    scene["objects"].push_back(json::parse(R"({"name": "Debris Shell", "components": [
        {"type": "SphereCollider", "fields": {"radius": 1e7}},
        {"type": "ItemContactDamager", "fields": {"damage": 20, "damagableObjectTags": ["Satellite"]}}]})"));
    // The temporary stream is closed at the end of this statement, so the scene is completely
    // written before the game is started on it.
    std::ofstream(File("wounding.json")) << scene.dump();
    return " --scene '" + File("wounding.json") + "'";
  }
  // The assertions leave only this helper, not the test that calls it, so a caller carries on
  // after a failure here. The collected pointers reach into the two dumps, which therefore have to
  // outlive the call.
  static void ExpectWoundedThenHealed(const json& before, const json& after) {
    std::vector<const json*> wounded, healed;
    Satellites(before["objects"], wounded);
    Satellites(after["objects"], healed);
    // Without this the loops below would pass on a run that had no satellites at all.
    ASSERT_FALSE(wounded.empty());
    ASSERT_EQ(healed.size(), wounded.size()) << "no satellite died or came between the dumps";
    for (const json* h : wounded)
      ASSERT_LT((*h)["fields"]["health"].get<double>(), (*h)["fields"]["maxHealth"].get<double>())
          << "the debris wounded every satellite before the refill";
    for (const json* h : healed) EXPECT_EQ((*h)["fields"]["health"], (*h)["fields"]["maxHealth"]);
  }
  static bool Active(const json& dump, const std::string& path) {
    const json* o = Find(dump["objects"], path);
    // A path that is not in the dump is a failure in itself; otherwise a misspelt path would
    // satisfy the tests that expect an ad to be inactive.
    EXPECT_NE(o, nullptr) << path;
    return o && (*o)["active"].get<bool>();
  }
  // Walks the tree depth first and appends the health component, not the object, of each tagged
  // satellite. Reading a const json needs the key to exist, so the dumped objects must all have a
  // tag and children, even if empty.
  static void Satellites(const json& objects, std::vector<const json*>& out) {
    for (const json& o : objects) {
      if (o["tag"] == "Satellite" && Component(o, "ItemHealth")) out.push_back(Component(o, "ItemHealth"));
      Satellites(o["children"], out);
    }
  }
};

TEST_F(AdPlacementsE2e, TheGamePlayingBannerShowsWithTheControlsAndHidesWithThem) {
  // Frames 70 to 200 leave 130 frames, a little over two seconds, for a repeated check to bring
  // the banner back wrongly. The last dump comes only 5 frames after the controls return, so the
  // banner has to come back promptly.
  const std::string script =
      "5 tap Sol Button\n"
      "60 dump " +
      File("shown.json") +
      "\n"
      "70 tap Hide Controls Button\n"
      "200 dump " +
      File("hidden.json") +
      "\n"
      "210 tap Show Controls Button\n"
      "215 dump " +
      File("again.json") +
      "\n"
      "216 quit\n";
  ASSERT_EQ(Play(script, "desktop"), 0);
  json shown = Dump("shown.json"), hidden = Dump("hidden.json"), again = Dump("again.json");
  EXPECT_TRUE(Active(shown, "Interface/Game Control Menu"));
  EXPECT_TRUE(Active(shown, "Ads/Ad Banner"));
  EXPECT_FALSE(Active(hidden, "Interface/Game Control Menu"));
  EXPECT_FALSE(Active(hidden, "Ads/Ad Banner")) << "no banner over the snapshot view, 2 s of checks later";
  EXPECT_TRUE(Active(again, "Ads/Ad Banner"));
  const json* start = Find(shown["objects"], "Interface/Galaxy Selection Menu/Level Transit Banner");
  ASSERT_NE(start, nullptr);
  const json* um = Component(*Find(shown["objects"], "Universe"), "UniverseManager");
  ASSERT_NE(um, nullptr);
  // The dump shows the reference as null if the scene does not connect a banner to the manager,
  // which tells a wiring fault from one in the showing and hiding.
  EXPECT_FALSE((*um)["fields"]["bannerGamePlaying"].is_null());
}

TEST_F(AdPlacementsE2e, OnAndroidTheWayBackShowsTheInterstitialUntilItsCloseButton) {
  const std::string script =
      "5 tap Sol Button\n"
      "30 tap Start Screen Button\n"
      "32 dump " +
      File("up.json") +
      "\n"
      "40 tap Ad Interstitial Close Button\n"
      "42 dump " +
      File("closed.json") +
      "\n"
      "43 quit\n";
  ASSERT_EQ(Play(script, "android"), 0);
  json up = Dump("up.json"), closed = Dump("closed.json");
  // The menu is already active beneath the ad: the interstitial covers the way back and does not
  // hold it up.
  EXPECT_TRUE(Active(up, "Interface/Galaxy Selection Menu"));
  EXPECT_TRUE(Active(up, "Ads/Ad Interstitial"));
  EXPECT_FALSE(Active(closed, "Ads/Ad Interstitial"));
  EXPECT_TRUE(Active(closed, "Interface/Galaxy Selection Menu"));
  EXPECT_EQ(closed["timeScale"], 1.0) << "the interstitial never pauses the game";
}

TEST_F(AdPlacementsE2e, WhileTheInterstitialIsUpKeysReachOnlyItsCloseButton) {
  // Key 1 enters Sol from the start screen, so had it got past the ad, the selection menu would be
  // gone by frame 40. Return then goes to the close button, which shows that the keyboard is
  // confined to the ad and not dead.
  const std::string script =
      "5 tap Sol Button\n"
      "30 tap Start Screen Button\n"
      "35 key 1 down\n"
      "36 key 1 up\n"
      "40 dump " +
      File("blocked.json") +
      "\n"
      "45 key Return down\n"
      "46 key Return up\n"
      "50 dump " +
      File("closed.json") +
      "\n"
      "51 quit\n";
  ASSERT_EQ(Play(script, "android"), 0);
  json blocked = Dump("blocked.json"), closed = Dump("closed.json");
  EXPECT_TRUE(Active(blocked, "Ads/Ad Interstitial"));
  EXPECT_TRUE(Active(blocked, "Interface/Galaxy Selection Menu")) << "1 did not reach the Sol button behind the ad";
  EXPECT_FALSE(Active(closed, "Ads/Ad Interstitial"));
  EXPECT_TRUE(Active(closed, "Interface/Galaxy Selection Menu"));
}

TEST_F(AdPlacementsE2e, OnTheDesktopTheWayBackShowsNoInterstitial) {
  // The same taps and the same dump frame as in the Android test, so the platform is the only
  // difference that can explain the missing ad.
  const std::string script =
      "5 tap Sol Button\n"
      "30 tap Start Screen Button\n"
      "32 dump " +
      File("back.json") +
      "\n"
      "33 quit\n";
  ASSERT_EQ(Play(script, "desktop"), 0);
  json back = Dump("back.json");
  EXPECT_TRUE(Active(back, "Interface/Galaxy Selection Menu"));
  EXPECT_FALSE(Active(back, "Ads/Ad Interstitial"));
}

TEST_F(AdPlacementsE2e, OnAndroidTheRewardedRefillPausesCountsDownAndHealsTheSatellites) {
  const std::string countdown = "Ads/Ad Rewarded/Ad Rewarded Picture/Ad Rewarded Countdown Badge/Ad Rewarded Countdown";
  // The first dump, at 55, falls after the pause and before the tap at 60, so it holds the wounds
  // the refill must heal. No tap closes the ad: five seconds from frame 60 end near frame 360, and
  // the dump at 400 leaves some 40 frames to spare.
  const std::string script =
      "5 tap Sol Button\n"
      "10 key Space down\n"
      "40 key Space up\n"
      "50 tap Pause Button\n"
      "55 dump " +
      File("before.json") +
      "\n"
      "60 tap Refill Button\n"
      "62 dump " +
      File("start.json") +
      "\n"
      "182 dump " +
      File("two.json") +
      "\n"
      "400 dump " +
      File("after.json") +
      "\n"
      "401 quit\n";
  std::vector<std::string> log;
  ASSERT_EQ(Play(script, "android", &log, WoundingScene()), 0);
  json before = Dump("before.json"), start = Dump("start.json"), two = Dump("two.json"), after = Dump("after.json");
  auto text = [&](const json& d) {
    const json* t = Component(*Find(d["objects"], countdown), "Text");
    // A missing Text component gives "?", which fails the comparison with a readable message where
    // a null pointer would crash the test.
    return t ? (*t)["fields"]["text"].get<std::string>() : std::string("?");
  };
  EXPECT_TRUE(Active(start, "Ads/Ad Rewarded"));
  EXPECT_EQ(start["timeScale"], 0.0);
  // Two frames after the tap about 4.97 s remain, so showing 5 means the countdown is not rounded
  // down.
  EXPECT_EQ(text(start), "5");
  EXPECT_TRUE(Active(two, "Ads/Ad Rewarded"));
  EXPECT_EQ(two["timeScale"], 0.0);
  // 120 frames after the first dump is two seconds, 5 to 3, although timeScale is 0: the countdown
  // must not run on scaled game time.
  EXPECT_EQ(text(two), "3") << "two seconds of real time while the game stands still";
  EXPECT_FALSE(Active(after, "Ads/Ad Rewarded"));
  EXPECT_FALSE(Active(after, "Interface/Pause Menu")) << "back to the game";
  EXPECT_EQ(after["timeScale"], 1.0);

  ExpectWoundedThenHealed(before, after);
  std::vector<const json*> satellites;
  Satellites(after["objects"], satellites);
  // The count comes from the final dump, so the log has to report as many satellites as the scene
  // holds; healing only some of them would give a different line.
  const std::string refilled = "Refilled " + std::to_string(satellites.size()) + " satellites around 'Sun'";
  EXPECT_NE(std::find(log.begin(), log.end(), refilled), log.end()) << refilled;
}

TEST_F(AdPlacementsE2e, OnTheDesktopTheRefillComesAtOnce) {
  // The second dump is two frames after the refill tap, far too soon for a five second countdown,
  // so healed satellites there mean the reward came without an ad.
  const std::string script =
      "5 tap Sol Button\n"
      "10 key Space down\n"
      "20 key Space up\n"
      "30 tap Pause Button\n"
      "35 dump " +
      File("before.json") +
      "\n"
      "40 tap Refill Button\n"
      "42 dump " +
      File("after.json") +
      "\n"
      "43 quit\n";
  std::vector<std::string> log;
  ASSERT_EQ(Play(script, "desktop", &log, WoundingScene()), 0);
  json after = Dump("after.json");
  // The unnamed dump lives until the end of this full expression, long enough for the pointers the
  // helper keeps into it.
  ExpectWoundedThenHealed(Dump("before.json"), after);
  EXPECT_FALSE(Active(after, "Ads/Ad Rewarded"));
  EXPECT_FALSE(Active(after, "Interface/Pause Menu"));
  EXPECT_EQ(after["timeScale"], 1.0);
  bool refilled = false;
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test; the number of satellites is left open.
  for (const auto& l : log) refilled |= l.rfind("Refilled ", 0) == 0;
  EXPECT_TRUE(refilled);
}

// A catalogue may leave out any kind of house ad: its ad stays in the scene, empty, and never
// shows; the way back and the refill end at once (without reward), and the game never pauses.
TEST_F(AdPlacementsE2e, OnAndroidAKindTheCatalogueLeavesOutNeverShows) {
  const char* shipped = std::getenv("SKYLOOM_ASSETS");
  const struct {
    const char* what;
    const char* catalogue;
    bool banner;
  } cases[] = {
      {"banners only", R"({"banners": [{"title": "SKYLOOM", "line": "Form star systems", "link": "store"}]})", true},
      {"no ads at all", "{}", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string assets = File("assets");
    // The copy below does not overwrite existing files and would throw on those left by the case
    // before, so the folder is cleared first. Working on a copy also keeps the shipped catalogue
    // unchanged.
    fs::remove_all(assets);
    fs::copy(shipped ? shipped : "data", assets, fs::copy_options::recursive);
    std::ofstream(assets + "/ads.json") << c.catalogue;
    // Each dump follows its tap by two frames, so an ad that had opened would still be up in it.
    const std::string script = "5 tap Sol Button\n"
                               "30 tap Pause Button\n"
                               "35 tap Refill Button\n"
                               "37 dump " + File("refill.json") + "\n"
                               "40 tap Start Screen Button\n"
                               "42 dump " + File("back.json") + "\n"
                               "43 quit\n";
    ASSERT_EQ(Play(script, "android", nullptr, " --assets '" + assets + "'"), 0);
    const json refill = Dump("refill.json"), back = Dump("back.json");
    EXPECT_FALSE(Active(refill, "Ads/Ad Rewarded"));
    EXPECT_FALSE(Active(refill, "Interface/Pause Menu")) << "the refill ended at once, back to the game";
    EXPECT_EQ(refill["timeScale"], 1.0);
    // Compared with the case's flag in both directions: the banner must show when the catalogue
    // has one, and must stay away when it has none.
    EXPECT_EQ(Active(refill, "Ads/Ad Banner"), c.banner) << "the game's banner, where there are banners";
    EXPECT_FALSE(Active(back, "Ads/Ad Interstitial"));
    EXPECT_TRUE(Active(back, "Interface/Galaxy Selection Menu")) << "the way back ended at once";
    EXPECT_EQ(Active(back, "Ads/Ad Banner"), c.banner);
  }
}

}  // namespace

namespace {

// With --platform android in a desktop window the display reports no orientation: the window's
// shape decides for the ads as for the layout, so a wide window gets the landscape banner, clear
// of the pause menu's buttons, and a tall one the portrait banner.
TEST_F(AdPlacementsE2e, OnAndroidWithoutADisplayOrientationTheAdsFollowTheWindowsShape) {
  // The window's shape is what is being tested, so this run is not headless and needs a real
  // display.
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
#ifdef _WIN32
  GTEST_SKIP() << "Windows reports every display's orientation (this one landscape): there is no "
                  "display without one to follow the window's shape for";
#endif
  const struct {
    const char* size;
    bool portrait;
  } cases[] = {{"1280x720", false}, {"720x1280", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    // The base class's Play is named outright because the fixture's own would add --headless. The
    // fixed --dt keeps a frame at a sixtieth of a second however fast the window really draws.
    const sky::test::GameRun r = GameBinaryFixture::Play(
        "10 tap Sol Button\n220 button Cancel down\n221 button Cancel up\n240 dump " + File("paused.json") +
            "\n241 quit\n",
        std::string("--seed 5 --dt 0.016667 --platform android --size ") + c.size);
    // Looked for before the exit status, so that a machine that cannot open a window skips the
    // test instead of failing it.
    if (r.out.find("No window") != std::string::npos) GTEST_SKIP() << "no window could be made";
    ASSERT_EQ(r.status, 0) << r.err;
    // An equality, so the portrait line must also be absent from the log of the wide window.
    EXPECT_EQ(r.out.find("dev: Layout: portrait") != std::string::npos, c.portrait);
    const json d = Dump("paused.json");
    const json* banner = Find(d["objects"], "Ads/Ad Banner");
    ASSERT_NE(banner, nullptr);
    ASSERT_EQ((*banner)["active"], true) << "the game's banner is up";
    const double w = d["screen"][0].get<double>();
    // The rect holds left, bottom, right and top, so elements 2 and 0 give the width. It is
    // compared with the width in the dump: at 1280 the landscape limit is 512 pixels, at 720 the
    // portrait one is 648.
    const double bannerWidth = (*banner)["rect"][2].get<double>() - (*banner)["rect"][0].get<double>();
    if (c.portrait) {
      EXPECT_GT(bannerWidth, 0.9 * w) << "the portrait banner spans the screen";
    } else {
      EXPECT_LT(bannerWidth, 0.4 * w) << "the landscape banner takes a third of the width";
    }
    // Under the pause menu in either case, its buttons free to press.
    const json* ads = Find(d["objects"], "Ads");
    const json* ui = Find(d["objects"], "Interface");
    EXPECT_LT((*Component(*ads, "Canvas"))["fields"]["sortingOrder"].get<int>(),
              (*Component(*ui, "Canvas"))["fields"]["sortingOrder"].get<int>());
  }
}

}  // namespace
