// Shares through the real game binary: the share keys in a window, the picture in the cache
// folder and its desktop copy, the interface and game time afterwards, and the phone's request.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/capture/PngCodec.h"
#include "platform/capture/RgbImage.h"
#include "support/GameBinaryFixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Plays scripted key presses through the game binary and checks what a share leaves behind: scene
// dumps, PNG files and lines on standard output. A test writes its script and hands it to Run,
// which starts the game with a home inside the test's own folder, then parses the dumps and
// decodes the pictures it finds. Pixel ties the two together: a widget's position in a dump
// selects the pixel to sample in a picture, so the dump and the picture must come from the same
// window size and layout.
class ShareE2e : public sky::test::GameBinaryFixture {
 protected:
  ShareE2e() : GameBinaryFixture("skyloom-share-e2e") {}

  void SetUp() override {
    GameBinaryFixture::SetUp();
    // With an empty `dir` the path would be a plain "home" in the working directory, so nothing is
    // created then.
    if (!dir.empty()) fs::create_directories(dir / "home");
  }

  // A home of its own, so the pictures folder is the test's.
  int Run(const std::string& script, const std::string& options, std::string& out) {
    const std::string home = File("home");
    // XDG_CONFIG_HOME is set as well because, where it is already set in the environment, it takes
    // precedence over the .config folder under HOME.
    const sky::test::GameRun r = GameBinaryFixture::Play(script, options,
                                                         "HOME='" + home + "' XDG_CONFIG_HOME='" + home + "/.config'");
    out = r.out;
    return r.status;
  }
  static bool Decode(const std::string& path, sky::RgbImage& image) {
    const std::string png = Slurp(path);
    return sky::PngCodec::Decode(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(), image);
  }
  // A path that is not in the dump also reads as inactive, so false does not tell a hidden widget
  // from a missing or renamed one.
  static bool Active(const json& dump, const std::string& path) {
    const json* o = Find(dump["objects"], path);
    return o && (*o)["active"].get<bool>();
  }
  // The dump must hold a "Universe" object: the result of Find is dereferenced unchecked.
  static json UniverseFields(const json& dump) {
    for (const json& c : (*Find(dump["objects"], "Universe"))["components"])
      if (c["type"] == "UniverseManager") return c["fields"];
    // Without the component the result is null, and a field looked up in it is null too, which
    // equals neither true nor false, so the callers' checks fail.
    return {};
  }
  // The pixel `dx`, `dy` pixels from a widget's pivot (dump positions are pixels from the
  // bottom-left corner; the picture's rows run from the top).
  static const std::uint8_t* Pixel(const sky::RgbImage& image, const json& dump, const std::string& path, int dx,
                                   int dy) {
    const json* o = Find(dump["objects"], path);
    if (!o) return nullptr;
    const int x = static_cast<int>((*o)["position"][0].get<double>()) + dx;
    // Positive `dy` goes up the screen and so to a smaller row: in a picture 720 high, position
    // 100 with `dy` 15 gives row 720 - 1 - 115 = 604.
    const int y = image.height - 1 - (static_cast<int>((*o)["position"][1].get<double>()) + dy);
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return nullptr;
    return image.At(x, y);
  }
  std::vector<fs::path> CachePngs() const {
    std::vector<fs::path> files;
    // Everything in the folder is listed, whatever its extension, so a stray file fails the
    // caller's name check. A missing folder gives an empty list.
    if (fs::is_directory(dir / "cache"))
      for (const auto& e : fs::directory_iterator(dir / "cache")) files.push_back(e.path());
    // Directory iteration has no fixed order; sorting puts the earlier time stamp first.
    std::sort(files.begin(), files.end());
    return files;
  }
};

// Margins between channels rather than one exact colour: 200, 120, 60 passes, while 120, 80, 40
// fails because red leads green by only 40. `p` must not be null.
bool Orange(const std::uint8_t* p) { return p[0] > 110 && p[0] > p[1] + 50 && p[0] > p[2] + 70; }
bool ButtonBlue(const std::uint8_t* p) { return p[2] > p[0] + 50 && p[2] > 90; }

TEST_F(ShareE2e, ShareKeysTakeThePictureWithTheOverlayAndPutTheGameBack) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  // Sol; P with the pause menu closed; Escape, then P on the pause menu's own Share button;
  // Enter resumes, H hides the controls so the overlay's button can be found.
  const std::string script =
      "10 key 1 down\n11 key 1 up\n"
      "60 key p down\n61 key p up\n"
      "130 dump " +
      File("after1.json") + "\n130 screenshot " + File("after1.png") +
      "\n"
      "140 key escape down\n141 key escape up\n"
      "150 key p down\n151 key p up\n"
      "230 dump " +
      File("after2.json") +
      "\n"
      "240 key return down\n241 key return up\n"
      "250 key h down\n251 key h up\n"
      "270 dump " +
      File("hidden.json") + "\n272 quit\n";
  std::string out;
  ASSERT_EQ(Run(script, "--seed 11 --dt 0.016667 --platform desktop", out), 0) << Slurp(File("err.txt"));

  const json after1 = json::parse(Slurp(File("after1.json")));
  EXPECT_EQ(after1["timeScale"], 1.0);
  EXPECT_TRUE(Active(after1, "Interface/Game Control Menu"));
  EXPECT_FALSE(Active(after1, "Interface/Snapshot Overlay"));
  EXPECT_FALSE(Active(after1, "Interface/Pause Menu"));
  EXPECT_EQ(UniverseFields(after1)["isProcessingScreenShare"], false);

  // The second share began in the pause menu, so putting the game back means a time scale of 0
  // here. A share that simply set it to 1 would pass the checks on the first dump and fail these.
  const json after2 = json::parse(Slurp(File("after2.json")));
  EXPECT_EQ(after2["timeScale"], 0.0) << "the pause menu's pause is kept";
  EXPECT_TRUE(Active(after2, "Interface/Pause Menu"));
  EXPECT_TRUE(Active(after2, "Interface/Game Control Menu"));
  EXPECT_FALSE(Active(after2, "Interface/Snapshot Overlay"));
  EXPECT_EQ(UniverseFields(after2)["isProcessingScreenShare"], false);

  // Both shares land in the cache (one name when they fell in the same second).
  const std::vector<fs::path> shots = CachePngs();
  ASSERT_GE(shots.size(), 1u);
  ASSERT_LE(shots.size(), 2u);
  const std::regex name("Skyloom_20[0-9]{12}\\.png");
  sky::RgbImage controls, shot;
  ASSERT_TRUE(Decode(File("after1.png"), controls));
  const json hidden = json::parse(Slurp(File("hidden.json")));
  const std::string fire = "Interface/Game Control Menu/Action Panel/Fire Button";
  const std::string showControls = "Interface/Snapshot Overlay/Show Controls Button";
  // Just inside the Fire button's upper-left corner, clear of its caption whatever its width.
  const json* fireObject = Find(after1["objects"], fire);
  ASSERT_NE(fireObject, nullptr);
  // The distance from the pivot to the rect's left edge, plus 6 pixels inwards: with the edge at
  // 1000 and the pivot at 1140 it is -134, and Pixel adds the pivot back to reach 1006.
  const int fireDx = static_cast<int>((*fireObject)["rect"][0].get<double>() - (*fireObject)["position"][0].get<double>()) + 6;
  const std::uint8_t* fireShown = Pixel(controls, after1, fire, fireDx, -6);
  ASSERT_NE(fireShown, nullptr);
  // Proves the sample point while the controls are showing; otherwise the later check that it is
  // not orange could pass on a misplaced point.
  EXPECT_TRUE(Orange(fireShown)) << "the sample point lies on the Fire button";
  for (const fs::path& p : shots) {
    SCOPED_TRACE(p.string());
    EXPECT_TRUE(std::regex_match(p.filename().string(), name));
    ASSERT_TRUE(Decode(p.string(), shot));
    // The positions come from dumps of the window, so they only fit the shared picture if it has
    // the window's size.
    EXPECT_EQ(shot.width, controls.width);
    EXPECT_EQ(shot.height, controls.height);
    const std::uint8_t* f = Pixel(shot, after1, fire, fireDx, -6);
    // The overlay is inactive in the first dump, so its button's place is taken from the one made
    // with the controls hidden.
    const std::uint8_t* s = Pixel(shot, hidden, showControls, -40, 15);
    // The colour tests read through these pointers, and Pixel returns null for a missing widget or
    // a point outside the picture.
    ASSERT_TRUE(f && s);
    EXPECT_FALSE(Orange(f)) << "no controls in the picture";
    EXPECT_TRUE(ButtonBlue(s)) << "the snapshot overlay is in the picture";
    // The desktop keeps a copy where the player looks for pictures: the home's own here, the
    // shell's Pictures folder on Windows (which no variable moves; the copy is removed after).
#ifdef _WIN32
    const fs::path copy = fs::u8path(sky::Application::PicturesFolder()) / "Skyloom" / p.filename();
#else
    const fs::path copy = dir / "home" / "Pictures" / "Skyloom" / p.filename();
#endif
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_EQ(Slurp(copy.string()), Slurp(p.string()));
#ifdef _WIN32
    std::error_code ec;
    // The error code overload reports a failed removal in `ec` instead of throwing.
    fs::remove(copy, ec);
#endif
  }
  EXPECT_EQ(out.find("share: "), std::string::npos) << "the desktop shares nothing";
}

TEST_F(ShareE2e, OnThePhoneTheShareRequestCarriesTheDateTheLinksAndTheFile) {
  const std::string script = "10 key 1 down\n11 key 1 up\n30 key p down\n31 key p up\n600 quit\n";
  std::string out;
  ASSERT_EQ(Run(script, "--headless --seed 11 --platform android", out), 0) << Slurp(File("err.txt"));
  std::vector<json> shares;
  std::istringstream lines(out);
  // A request is one output line, the 7 characters "share: " followed by JSON; rfind from position
  // 0 matches only at the start of the line.
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("share: ", 0) == 0) shares.push_back(json::parse(line.substr(7)));
  ASSERT_EQ(shares.size(), 1u) << out << Slurp(File("err.txt"));
  const json& s = shares[0];
  EXPECT_EQ(s["title"], "Share your view of the sky");
  EXPECT_EQ(s["subject"], "Skyloom screenshot");
  const std::regex text(
      "20[0-9]{2}/[0-9]{2}/[0-9]{2}-[0-9]{2}:[0-9]{2}\n\nGet Skyloom: https://example\\.org/skyloom/download\n"
      "Watch: https://example\\.org/skyloom/videos");
  // regex_match has to cover the whole text, so anything extra before the date or after the last
  // link fails.
  EXPECT_TRUE(std::regex_match(s["text"].get<std::string>(), text)) << s["text"];
  const fs::path file = s["file"].get<std::string>();
  EXPECT_EQ(file.parent_path(), dir / "cache");
  EXPECT_TRUE(std::regex_match(file.filename().string(), std::regex("Skyloom_20[0-9]{12}\\.png")));
  sky::RgbImage image;
  EXPECT_TRUE(Decode(file.string(), image));
  // SetUp creates the home empty, so a Pictures folder in it could only come from the run.
  EXPECT_FALSE(fs::exists(dir / "home" / "Pictures")) << "the phone keeps no desktop copy";
}

TEST_F(ShareE2e, ClockKeyShowsThePulsingClockAndHidesItAgain) {
  const std::string script = "10 key 1 down\n11 key 1 up\n20 key k down\n21 key k up\n40 dump " + File("shown.json") +
                             "\n50 key k down\n51 key k up\n60 dump " + File("hidden.json") + "\n61 quit\n";
  std::string out;
  ASSERT_EQ(Run(script, "--headless --seed 11", out), 0) << Slurp(File("err.txt"));
  const std::string text = "Interface/HUD/Pulsing Clock/Pulsing Clock Text";
  const json shown = json::parse(Slurp(File("shown.json")));
  // Fatal on failure, because the loop below dereferences the same lookup.
  ASSERT_TRUE(Active(shown, text));
  std::string value;
  for (const json& c : (*Find(shown["objects"], text))["components"])
    if (c["type"] == "Text") value = c["fields"]["text"].get<std::string>();
  // `value` stays empty when the object has no Text component, and then the pattern does not
  // match.
  EXPECT_TRUE(std::regex_match(value, std::regex("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]"))) << value;
  EXPECT_FALSE(Active(json::parse(Slurp(File("hidden.json"))), text));
}

}  // namespace
