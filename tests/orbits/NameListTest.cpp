/*
 * Checks that name lists come out as valid UTF-8, bounded in length and number, with one log line
 * for a file that needed repair. The first test feeds text straight to NameList::Parse. The
 * fixture tests write files to a temporary folder and load them through StarSystemCreator or
 * StringListFromFile, the creator also by file URL. The log and the asset folder are shared by all
 * loads, so the log is cleared before loads that are compared. The last test follows names into
 * the galaxy's object names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/GalaxyManager.h"
#include "orbits/NameList.h"
#include "orbits/StarSystemCreator.h"
#include "orbits/StringListFromFile.h"
#include "platform/Application.h"
#include "platform/AssetReader.h"
#include "platform/DevLog.h"
#include "platform/Files.h"
#include "platform/Utf8.h"
#include "platform/WebRequest.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
// U+FFFD, the Unicode replacement character, as its three UTF-8 bytes. One stands in for each bad
// byte, so a repaired name can outgrow its source: "Zo\xEB" goes from 3 bytes to 5.
const std::string kBad = "\xEF\xBF\xBD";

TEST(NameList, ParsedNamesAreValidBoundedAndLoggedOncePerFile) {
  const std::string longName(300, 'a');
  const std::string longWide = std::string(255, 'b') + "\xC3\xA9";  // the last character straddles 256 bytes
  std::string many;
  for (std::size_t i = 0; i < NameList::kMaxNames + 5; ++i) many += "n\n";
  struct Case {
    std::string label;
    std::string text;
    bool keepBlank;
    Lines want;  // empty: check only the size below
    std::size_t count;
    std::string logged;  // empty: nothing logged
  };
  // The literal with the B is split because a hex escape takes in all hex digits that follow it:
  // \x80e would swallow the e.
  const std::vector<Case> cases = {
      {"clean", "Ada\r\nBea\n", true, {"Ada", "Bea"}, 2, ""},
      {"bad byte at the start", "\xC9va\nBea", true, {kBad + "va", "Bea"}, 2, "1 byte not UTF-8"},
      {"bad bytes in the middle and end",
       "Ada\nZo\xEB\nB\x80"
       "e\xFF",
       true,
       {"Ada", "Zo" + kBad, "B" + kBad + "e" + kBad},
       3,
       "3 bytes not UTF-8"},
      {"overlong form", "\xC0\xAF\n", true, {kBad + kBad}, 1, "2 bytes"},
      {"a CR LF after a bad byte is still one break", "Zo\xEB\r\nAda", true, {"Zo" + kBad, "Ada"}, 2, "1 byte not"},
      {"long names cut on a character",
       longName + "\n" + longWide,
       true,
       {std::string(256, 'a'), std::string(255, 'b')},
       2,
       "2 names cut to 256 bytes"},
      {"blank lines kept from a folder", "Ada\n\nBea\n", true, {"Ada", "", "Bea"}, 3, ""},
      {"blank lines dropped from a download", "Ada\r\n\r\nBea\r\n", false, {"Ada", "Bea"}, 2, ""},
      {"too many names", many, true, {}, NameList::kMaxNames, "only the first 10000 names kept"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    // The check for exactly one line would otherwise count what earlier cases logged.
    DevLog::Clear();
    const Lines got = NameList::Parse(k.text, k.keepBlank, "list.txt");
    if (!k.want.empty()) {
      EXPECT_EQ(got, k.want);
    }
    EXPECT_EQ(got.size(), k.count);
    for (const std::string& name : got) {
      EXPECT_TRUE(Utf8::IsValid(name));
      EXPECT_LE(name.size(), NameList::kMaxNameBytes);
    }
    if (k.logged.empty()) {
      EXPECT_TRUE(DevLog::Lines().empty()) << testing::PrintToString(DevLog::Lines());
    } else {
      ASSERT_EQ(DevLog::Lines().size(), 1u) << testing::PrintToString(DevLog::Lines());
      EXPECT_TRUE(DevLog::Contains(k.logged)) << DevLog::Lines()[0];
      EXPECT_TRUE(DevLog::Contains("list.txt")) << DevLog::Lines()[0];
    }
  }
}

// Name lists in a temporary asset folder, read from the folder and through a file:// URL.
class NameListLoading : public test::SceneFixture {
 protected:
  NameListLoading() {
    // The running test's name is part of the path, so two tests of this fixture do not share a
    // folder.
    root = fs::temp_directory_path() /
           ("skyloom-namelist-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(root / "names");
    Application::SetAssetFolder(root.string());
  }
  ~NameListLoading() override {
    Application::SetAssetFolder("");
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor, which would end the program.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  void Write(const std::string& name, const std::string& text) {
    ASSERT_TRUE(Files::WriteText((root / "names" / name).string(), text));
  }
  // The planet candidates once every request has answered.
  Lines LoadPlanets(const std::string& folder) {
    // Runs a creator on one list file. The lists are set before the creator's first frame, and the
    // host and moon lists are emptied so that only the planet file can add log lines.
    Application::SetAssetFolder(folder);
    auto* c = scene->CreateObject("creator")->AddComponent<StarSystemCreator>();
    c->planetNamesList = {"Girl Names.txt"};
    c->hostNamesList.clear();
    c->moonNamesList.clear();
    Frames(1);
    // The cap of 2000 frames ends the wait if a request never answers. One more frame follows so
    // that the creator can take in the last answer.
    for (int i = 0; i < 2000 && WebRequest::PendingCount() > 0; ++i) Frames(1);
    Frames(1);
    Lines got = c->planetNameCandidates;
    Scene::Destroy(c->GetObject());
    Frames(1);
    return got;
  }
  fs::path root;
};

TEST_F(NameListLoading, AFolderAndAFileUrlGiveTheSameRepairedNames) {
  // One file needs two kinds of repair, a bad byte and a cut from 1000 bytes, yet must log a
  // single line.
  Write("Girl Names.txt", "Zo\xEB\n" + std::string(1000, 'x') + "\n");
  for (const std::string& folder : {root.string(), "file://" + root.string()}) {
    SCOPED_TRACE(folder);
    DevLog::Clear();
    const Lines got = LoadPlanets(folder);
    ASSERT_EQ(got.size(), 2u);
    // Either position is accepted, so the test does not depend on the order of the candidates.
    EXPECT_TRUE(got[0] == "Zo" + kBad || got[1] == "Zo" + kBad) << testing::PrintToString(got);
    for (const std::string& name : got) EXPECT_LE(name.size(), NameList::kMaxNameBytes);
    EXPECT_EQ(DevLog::Lines().size(), 1u) << testing::PrintToString(DevLog::Lines());
  }
}

TEST_F(NameListLoading, AListPastTheSizeLimitIsRefusedWithOneLine) {
  std::string huge(AssetReader::kNameListMaxBytes + 1, 'x');
  // A break every 100 bytes keeps the names short, so only the file's size can cause the refusal.
  for (std::size_t i = 100; i < huge.size(); i += 100) huge[i] = '\n';
  Write("Girl Names.txt", huge);
  for (const std::string& folder : {root.string(), "file://" + root.string()}) {
    SCOPED_TRACE(folder);
    DevLog::Clear();
    EXPECT_TRUE(LoadPlanets(folder).empty());
    ASSERT_EQ(DevLog::Lines().size(), 1u) << testing::PrintToString(DevLog::Lines());
    EXPECT_TRUE(DevLog::Contains("larger than the limit of 4194304 bytes")) << DevLog::Lines()[0];
  }
  // Just under the limit is read.
  huge.resize(AssetReader::kNameListMaxBytes);
  // Now exactly kNameListMaxBytes long, the largest size accepted. It holds over 41,000 lines, so
  // the count stops at kMaxNames; nearly all are the same 99 letters, which shows that duplicates
  // are kept.
  Write("Girl Names.txt", huge);
  EXPECT_EQ(LoadPlanets(root.string()).size(), NameList::kMaxNames);
}

TEST_F(NameListLoading, StringListFromFileRepairsItsLinesToo) {
  Write("Greek Gods.txt", "Ze\xFFus\n\nHera");
  auto* c = scene->CreateObject("list")->AddComponent<StringListFromFile>();
  ASSERT_NE(c->GetStringList(), nullptr);
  EXPECT_EQ(*c->GetStringList(), (Lines{"Ze" + kBad + "us", "", "Hera"}));
  EXPECT_EQ(DevLog::Lines().size(), 1u);
}

TEST_F(NameListLoading, BodiesShowAtMostSixtyFourCharactersOfAName) {
  const std::string wide = "\xC3\xA9";
  std::string name;
  for (int i = 0; i < 200; ++i) name += wide;  // 400 bytes: stored as 128 characters
  Write("Girl Names.txt", name + "\n");
  Write("Gemstones - Rocks.txt", std::string(200, 'g') + "\n");
  Write("Greek Gods.txt", std::string(200, 'h') + "\n");
  auto* c = scene->CreateObject("creator")->AddComponent<StarSystemCreator>();
  // With one name in each list the random choice is forced, and the names below can be predicted.
  c->hostNamesList = {"Greek Gods.txt"};
  c->planetNamesList = {"Girl Names.txt"};
  c->moonNamesList = {"Gemstones - Rocks.txt"};
  Frames(1);
  ASSERT_EQ(c->planetNameCandidates.size(), 1u);
  // The candidate keeps its 256 bytes; the limit of 64 characters applies only when a body is
  // named.
  EXPECT_EQ(c->planetNameCandidates[0].size(), 256u);
  Object* galaxy = scene->CreateObject("Galaxy");
  auto* gm = galaxy->AddComponent<GalaxyManager>();
  c->moonBearingChance = 1.f;
  ASSERT_GE(c->RandomCreator(gm, 1, 1, 1000.f), 1);
  std::string shown;
  for (int i = 0; i < 64; ++i) shown += wide;
  EXPECT_EQ(galaxy->Child(0)->name, "Host - " + std::string(64, 'h'));
  EXPECT_EQ(galaxy->Child(1)->name, "P00: " + shown);
  // Each part is shortened separately: 64 characters of the planet's name, which take 128 bytes,
  // then 64 of the moon's own.
  EXPECT_EQ(galaxy->Child(2)->name, "M000: " + shown + "'s " + std::string(64, 'g'));
}

}  // namespace
}  // namespace sky
