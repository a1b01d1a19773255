/*
 * Checks the platform layer against real files, real child processes and the real environment:
 * saved preferences, text files, link opening, the clock and the standard folders. Prefs, DevLog,
 * Clock and Application are used through static calls, so their state outlives a test. A test
 * therefore clears the log just before the step it judges, and undoes its overrides before it
 * ends. The fixture's destructor drops the platform override, and files are written inside a
 * TempFolder that goes away with the test.
 */
#include <gtest/gtest.h>

#include "support/Env.h"
#include "support/Paths.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/DevLog.h"
#include "platform/Files.h"
#include "platform/Prefs.h"
#include "platform/Utf8Path.h"

#ifdef __linux__
#include <unistd.h>
#endif

namespace sky {
namespace {

namespace fs = std::filesystem;

// Owns a uniquely named folder and deletes it with everything in it on destruction. Names go in
// and paths come out as text through Utf8Path. Declare it before anything that still needs its
// files, since locals are destroyed in reverse order.
class TempFolder {
 public:
  TempFolder() : path(test::UniqueTempDir("skyloom-test")) {}
  ~TempFolder() { fs::remove_all(path); }
  std::string File(const std::string& name) const { return Utf8Path::ToText(path / Utf8Path::ToPath(name)); }
  fs::path path;
};

class PlatformServicesTest : public ::testing::Test {
 protected:
  // Runs even when an ASSERT leaves a test early, so a pretended platform cannot leak into the
  // next test.
  ~PlatformServicesTest() override { Application::SetPlatformForTests(std::nullopt); }
};

// Saved values come back in the next run, into a data folder made on the way; a path that
// cannot be written is logged and the values stay in memory.
TEST_F(PlatformServicesTest, PrefsSaveForTheNextRunOrSayWhyNot) {
  TempFolder dir;
  const std::string path = dir.File("new/folder/prefs.json");
  Prefs::Load(path);
  Prefs::SetFloat("SHOW_BODY_LABELS", 0.f);
  Prefs::SetFloat("TRANSITION_POS_X", 1.5f);
  EXPECT_TRUE(Prefs::Save());
  // Empties the values in memory, so what is read after the second Load has to come from the file.
  // The defaults below (1 and 0) differ from the saved values (0 and 1.5), so a lost key cannot
  // pass unnoticed.
  Prefs::DeleteAll();
  Prefs::Load(path);
  EXPECT_EQ(Prefs::GetFloat("SHOW_BODY_LABELS", 1.f), 0.f);
  EXPECT_EQ(Prefs::GetFloat("TRANSITION_POS_X", 0.f), 1.5f);

  ASSERT_TRUE(Files::WriteText(dir.File("a file"), "x"));
  Prefs::Load(dir.File("a file") + "/prefs.json");  // below a regular file: never writable
  Prefs::SetFloat("SHOW_BODY_LABELS", 1.f);
  // Cleared after Load and SetFloat, so a line found below was logged by Save.
  DevLog::Clear();
  EXPECT_FALSE(Prefs::Save());
  EXPECT_FALSE(DevLog::Lines().empty());
  EXPECT_EQ(Prefs::GetFloat("SHOW_BODY_LABELS", 0.f), 1.f);
  Prefs::DeleteAll();
}

TEST_F(PlatformServicesTest, PrefsReadFloatsAndSurviveBadFiles) {
  TempFolder dir;
  struct Case {
    const char* content;
    float expected;
    bool logs;
  };
  // The default -9999.9 marks a refused value: a row that expects it says the key was not taken
  // from the file. The largest float is about 3.4e38, so 3e38 is kept while -1e39 is refused.
  const Case cases[] = {
      {R"({"TRANSITION_POS_X": 12.5})", 12.5f, false},
      {R"({"TRANSITION_POS_X": "twelve"})", -9999.9f, true},
      {"not json at all", -9999.9f, true},
      {"[1, 2]", -9999.9f, true},
      // Past float's range: would read back as infinity.
      {R"({"TRANSITION_POS_X": 1e300})", -9999.9f, true},
      {R"({"TRANSITION_POS_X": -1e39})", -9999.9f, true},
      {R"({"TRANSITION_POS_X": 3e38})", 3e38f, false},
  };
  for (const Case& c : cases) {
    // Without this, a line logged for an earlier row would count for this one.
    DevLog::Clear();
    ASSERT_TRUE(Files::WriteText(dir.File("prefs.json"), c.content));
    Prefs::Load(dir.File("prefs.json"));
    EXPECT_EQ(Prefs::GetFloat("TRANSITION_POS_X", -9999.9f), c.expected) << c.content;
    EXPECT_EQ(!DevLog::Lines().empty(), c.logs) << c.content;
  }
  // A refused value leaves the others.
  ASSERT_TRUE(Files::WriteText(dir.File("prefs.json"), R"({"TRANSITION_POS_X": 1e300, "TRANSITION_POS_Y": 2})"));
  Prefs::Load(dir.File("prefs.json"));
  EXPECT_FALSE(Prefs::HasKey("TRANSITION_POS_X"));
  EXPECT_EQ(Prefs::GetFloat("TRANSITION_POS_Y", 0.f), 2.f);
  Prefs::Load(dir.File("missing.json"));
  EXPECT_EQ(Prefs::GetFloat("TRANSITION_POS_X", 3.f), 3.f);
  Prefs::DeleteAll();
}

TEST_F(PlatformServicesTest, FilesReportFailuresAndKeepBlankLines) {
  TempFolder dir;
  DevLog::Clear();
  std::vector<std::string> lines;
  EXPECT_FALSE(Files::ReadAllLines(dir.File("nope.txt"), lines));
  EXPECT_TRUE(DevLog::Contains("nope.txt"));
  // Mixes the line endings: CR LF after "Ra", an empty line, a lone CR after "Isis", and no ending
  // after the last name. The result must be four lines, the second one empty.
  ASSERT_TRUE(Files::WriteText(dir.File("names.txt"), "Ra\r\n\r\nIsis\rOsiris"));
  ASSERT_TRUE(Files::ReadAllLines(dir.File("names.txt"), lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"Ra", "", "Isis", "Osiris"}));
  // A folder cannot be created inside a file, nor can a file be written into a missing folder.
  EXPECT_FALSE(Files::CreateDirectories(dir.File("names.txt") + "/sub"));
  EXPECT_FALSE(Files::WriteText(dir.File("no/such/folder/x.txt"), "x"));
  EXPECT_EQ(Files::Join("http://host/assets", "Greek Gods.txt"), "http://host/assets/Greek Gods.txt");
  EXPECT_EQ(Files::Join("", "a.txt"), "a.txt");
}

TEST_F(PlatformServicesTest, OnlyWebAndStoreLinksOpenAndGoAsOneArgument) {
  std::vector<std::string> opened;
  // Records links instead of launching anything. The view is copied into a string because it need
  // not outlive the call. The lambda refers to the local vector, so the opener has to be removed
  // before this test returns.
  Application::SetUrlOpener([&](std::string_view url) {
    opened.emplace_back(url);
    return true;
  });
  Application::SetPlatformForTests(RuntimePlatform::Android);
  // Line breaks inside a link are refused, including the Unicode ones written as UTF-8 bytes,
  // while an accented letter is accepted. One literal is split before "b" because a hex escape
  // takes every hex digit that follows, and "\x85b" would be one escape.
  const std::pair<const char*, bool> cases[] = {
      {"https://example.org/a?b=c&d=e", true},
      {"http://example.org", true},
      {"market://details?id=x", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://x.org/\nrm -rf", false},
      {"", false},
      {"https://", false},
      {"market://", false},
      {"https://x.org/a\xc2\x85"
       "b",
       false},
      {"https://x.org/\xe2\x80\xa8", false},
      {"https://x.org/\xe2\x80\xa9", false},
      {"https://x.org/caf\xc3\xa9", true},
  };
  for (auto [url, ok] : cases) EXPECT_EQ(Application::OpenURL(url), ok) << url;
  // Exact equality also proves that no refused link reached the opener and that accepted ones
  // arrived unchanged and in order.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/a?b=c&d=e", "http://example.org",
                                              "market://details?id=x", "https://x.org/caf\xc3\xa9"}));
  // The desktop hands a store link to nothing.
  opened.clear();
  DevLog::Clear();
  Application::SetPlatformForTests(RuntimePlatform::LinuxPlayer);
  EXPECT_FALSE(Application::OpenURL("market://details?id=x"));
  EXPECT_TRUE(Application::OpenURL("https://example.org/b"));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/b"}));
  EXPECT_TRUE(DevLog::Contains("Refused to open link 'market://details?id=x': on the desktop only http and https"));
  Application::SetUrlOpener(nullptr);
}

#ifdef __linux__
// Counts this process's children that have exited but were not waited for, by reading the stat
// file of each entry in /proc. Entries without a readable stat, such as a process that has just
// gone, are skipped.
int ZombieChildren() {
  int zombies = 0;
  for (const auto& e : fs::directory_iterator("/proc")) {
    std::string text;
    if (!Files::ReadAllText((e.path() / "stat").string(), text)) continue;
    // "pid (comm) state ppid ...": comm may hold spaces, so read after its closing parenthesis.
    auto close = text.rfind(')');
    if (close == std::string::npos || close + 4 > text.size()) continue;
    char state = text[close + 2];
    long ppid = std::strtol(text.c_str() + close + 4, nullptr, 10);
    if (ppid == static_cast<long>(getpid()) && state == 'Z') ++zombies;
  }
  return zombies;
}

TEST_F(PlatformServicesTest, LinkOpenersGetOneArgumentAndAreAllReaped) {
  TempFolder dir;
  const std::string log = dir.File("opened.txt");
  ASSERT_TRUE(Files::WriteText(dir.File("xdg-open"), "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" + log + "'\n"));
  fs::permissions(dir.File("xdg-open"), fs::perms::owner_all);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (dir.path.string() + ":" + oldPath).c_str(), 1);
  const std::vector<std::string> links = {"https://x.org/a b", "https://x.org/$(touch pwned)",
                                          "https://x.org/details?id=1;ls"};
  double now = 0.0;
  // The clock reads the local variable by reference: advancing it passes the rate limit without
  // sleeping, and it must be unset before the variable goes out of scope.
  Application::SetLinkClockForTests([&] { return now; });
  for (const std::string& link : links) {
    EXPECT_TRUE(Application::OpenURL(link)) << link;
    now += 1.0;  // one a second gets through
  }
  // Waits at least 10 ms a round for up to 500 rounds, about five seconds, so a hung opener fails
  // the check below instead of blocking the run. Once all are reaped, the scripts have also
  // finished writing the log.
  for (int i = 0; i < 500 && Application::UnreapedChildren() > 0; ++i) {
    Application::ReapChildren();
    usleep(10000);
  }
  setenv("PATH", oldPath.c_str(), 1);
  Application::SetLinkClockForTests(nullptr);
  EXPECT_EQ(Application::UnreapedChildren(), 0u);
  // Asks the kernel as well, independently of the count Application keeps.
  EXPECT_EQ(ZombieChildren(), 0);
  std::vector<std::string> lines;
  ASSERT_TRUE(Files::ReadAllLines(log, lines));
  // The openers are separate processes and may finish in any order, so both lists are sorted
  // before comparing.
  std::sort(lines.begin(), lines.end());
  std::vector<std::string> expected;
  for (const std::string& link : links) expected.push_back("1|" + link);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(lines, expected);
  // The second link would create this file if a shell expanded it in the working folder.
  EXPECT_FALSE(fs::exists("pwned"));
}
#else
TEST_F(PlatformServicesTest, LinkOpenersGetOneArgumentAndAreAllReaped) {
  GTEST_SKIP() << "Windows hands each link to ShellExecuteW as one string: no opener process to reap";
}
#endif

TEST_F(PlatformServicesTest, FixedClockAndZoneOffset) {
  // One hour added to 23:30 on 31 December gives 00:30 on 1 January 2027, so the carry must pass
  // through day, month and year. With -5 the same instant reads 18:30.
  Clock::SetFixedUtc(DateTime{2026, 12, 31, 23, 30, 0});
  Clock::SetFixedOffsetHours(1.0);
  DateTime local = Clock::LocalNow();
  EXPECT_EQ(local.year, 2027);
  EXPECT_EQ(local.month, 1);
  EXPECT_EQ(local.day, 1);
  EXPECT_EQ(local.hour, 0);
  EXPECT_EQ(local.minute, 30);
  Clock::SetFixedOffsetHours(-5.0);
  EXPECT_EQ(Clock::LocalNow().hour, 18);
  EXPECT_EQ(Clock::StandardOffsetHours(), -5.0);
  // Both fixed values must go before the real zone can be asked, and they would otherwise reach
  // later tests.
  Clock::SetFixedUtc(std::nullopt);
  Clock::SetFixedOffsetHours(std::nullopt);
  // The real zone's standard offset is a whole number of quarter hours within a day.
  double real = Clock::StandardOffsetHours();
  EXPECT_LE(std::abs(real), 14.0);
  // An offset of 5.75 hours gives 23, a whole number; 5.8 would give 23.2 and fail.
  EXPECT_DOUBLE_EQ(real * 4, std::round(real * 4));
}

TEST_F(PlatformServicesTest, WindowsFoldersAreAppDataAndThePicturesKnownFolder) {
#ifndef _WIN32
  GTEST_SKIP() << "Windows folders; the XDG ones have their own checks";
#else
  TempFolder dir;
  // The non-ASCII letter checks that a folder name from the environment comes back intact as
  // UTF-8.
  const std::string roaming = dir.File("Roaming Zo\xc3\xab"), local = dir.File("Local");
  const std::string oldRoaming = std::getenv("APPDATA") ? std::getenv("APPDATA") : "";
  const std::string oldLocal = std::getenv("LOCALAPPDATA") ? std::getenv("LOCALAPPDATA") : "";
  test::SetEnv("APPDATA", roaming.c_str());
  test::SetEnv("LOCALAPPDATA", local.c_str());
  EXPECT_PRED2(test::SamePath, Application::PersistentDataPath(), roaming + "/Skyloom");
  EXPECT_PRED2(test::SamePath, Application::TemporaryCachePath(), local + "/Skyloom/cache");
  test::SetEnv("APPDATA", oldRoaming.c_str());
  test::SetEnv("LOCALAPPDATA", oldLocal.c_str());
  // The shell's own Pictures folder, not one made up from the profile's path.
  const std::string pictures = Application::PicturesFolder();
  // With an error code, a bad path makes is_directory return false rather than throw, and the test
  // reports the path.
  std::error_code ec;
  EXPECT_TRUE(fs::is_directory(fs::u8path(pictures), ec)) << pictures;
  // The data folder beside the exe, as an unpacked zip has it.
  Application::SetAssetFolder("");
  const char* assets = std::getenv("SKYLOOM_ASSETS");
  // Copied before the variable is unset, because the pointer from getenv may no longer be valid
  // afterwards.
  const std::string saved = assets ? assets : "";
  test::UnsetEnv("SKYLOOM_ASSETS");
  EXPECT_TRUE(fs::is_directory(fs::u8path(Application::AssetFolder()) / "names")) << Application::AssetFolder();
  if (!saved.empty()) test::SetEnv("SKYLOOM_ASSETS", saved.c_str());
#endif
}

TEST_F(PlatformServicesTest, FoldersCanBeOverridden) {
  Application::SetAssetFolder("/tmp/assets-x");
  EXPECT_EQ(Application::AssetFolder(), "/tmp/assets-x");
  Application::SetAssetFolder("");
  EXPECT_FALSE(Application::AssetFolder().empty());
#ifdef _WIN32
  const std::string name = "Skyloom";
#else
  // The search below is case-sensitive, and the folder name is spelled differently on the two
  // platforms.
  const std::string name = "skyloom";
#endif
  EXPECT_NE(Application::PersistentDataPath().find(name), std::string::npos);
  EXPECT_NE(Application::TemporaryCachePath().find(name), std::string::npos);
  EXPECT_TRUE(Application::IsDesktopPlayer());
  Application::SetPlatformForTests(RuntimePlatform::Android);
  EXPECT_FALSE(Application::IsDesktopPlayer());
}

}  // namespace
}  // namespace sky
