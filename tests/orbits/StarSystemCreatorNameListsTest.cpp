/*
 * Checks how a star system creator fills its host, planet and moon name candidates from text
 * files, read from a plain folder or fetched through file and HTTP URLs. The fixture points the
 * asset folder at a fresh temporary directory, tests can write lists into its names folder, and a
 * creator loads them in its first frame. From a folder the lists are ready after that frame; from
 * a URL they fill over later frames, so those tests settle the requests before they look. The
 * asset folder is static state and must be set before the creator's first frame.
 */
#include <gtest/gtest.h>

#include "support/TempDir.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/GalaxyManager.h"
#include "orbits/StarSystemCreator.h"
#include "platform/Application.h"
#include "platform/DevLog.h"
#include "platform/Files.h"
#include "platform/WebRequest.h"
#include "support/LoopbackHttpServer.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class NameListLoad : public test::SceneFixture {
 protected:
  NameListLoad() {
    root = test::UniqueTempDir("skyloom-names");
    fs::create_directories(root / "names");
    Application::SetAssetFolder(root.string());
  }
  // The error_code overload reports a failed removal instead of throwing, since an exception
  // leaving a destructor would end the test program.
  ~NameListLoad() override {
    Application::SetAssetFolder("");
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // A failed ASSERT leaves only this helper: the test is marked as failed, but its body runs on.
  void Write(const std::string& name, const std::string& text) {
    ASSERT_TRUE(Files::WriteText((root / "names" / name).string(), text));
  }
  // Short lists under the default file names, each line tagged with its file.
  void WriteDefaultLists(int linesPerFile) {
    StarSystemCreator defaults;
    for (const auto* list : {&defaults.hostNamesList, &defaults.planetNamesList, &defaults.moonNamesList})
      for (const std::string& file : *list) {
        std::string text;
        // Dropping four characters removes the extension, so Girl Names.txt yields the lines Girl
        // Names 0, Girl Names 1 and so on. The CRLF ends let the tests see whether the loader
        // strips the carriage return.
        for (int i = 0; i < linesPerFile; ++i)
          text += file.substr(0, file.size() - 4) + " " + std::to_string(i) + "\r\n";
        Write(file, text);
      }
  }
  // Must build its lines exactly as WriteDefaultLists does, only without line ends, or the
  // comparisons in the tests fail.
  static Lines FileOrder(const std::vector<std::string>& files, int linesPerFile) {
    Lines out;
    for (const std::string& file : files)
      for (int i = 0; i < linesPerFile; ++i) out.push_back(file.substr(0, file.size() - 4) + " " + std::to_string(i));
    return out;
  }
  // A creator whose first frame has run.
  StarSystemCreator* Creator() {
    auto* c = scene->CreateObject("Star System Creator")->AddComponent<StarSystemCreator>();
    Frames(1);
    return c;
  }
  // Frames (with short real pauses, so sockets can answer) until no request is pending.
  void SettleRequests() {
    // The bound of 3000 rounds keeps a request that never ends from hanging the run; the test then
    // goes on to its own checks.
    for (int i = 0; i < 3000 && WebRequest::PendingCount() > 0; ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Frames(2);
  }
  static Lines Sorted(Lines l) {
    std::sort(l.begin(), l.end());
    return l;
  }

  fs::path root;
};

TEST_F(NameListLoad, FromAFolderHostsKeepFileOrderAndTheOthersAreShuffled) {
  WriteDefaultLists(6);
  StarSystemCreator* c = Creator();
  EXPECT_EQ(c->hostNameCandidates, FileOrder(c->hostNamesList, 6));
  for (auto [got, files] : {std::pair{&c->planetNameCandidates, &c->planetNamesList},
                            std::pair{&c->moonNameCandidates, &c->moonNamesList}}) {
    const Lines inOrder = FileOrder(*files, 6);
    EXPECT_EQ(Sorted(*got), Sorted(inOrder)) << "every line once";
    // Two planet files of 6 lines make 12 names, so a shuffle has only a 1 in 12! chance of giving
    // the file order and failing this by accident.
    EXPECT_NE(*got, inOrder) << "not shuffled";
  }
  for (const auto& name : c->planetNameCandidates) EXPECT_EQ(name.find('\r'), std::string::npos);
}

TEST_F(NameListLoad, FromAFileUrlListsArriveLaterUnshuffledAndWithoutBlankLines) {
  WriteDefaultLists(6);
  Write("Girl Names.txt", "Ada\r\n\r\nBea\r\nCyd\r\n");
  Write("Boy Names.txt", "Dan\n\nEd");
  Application::SetAssetFolder("file://" + root.string());
  StarSystemCreator* c = Creator();
  EXPECT_TRUE(c->hostNameCandidates.empty());
  EXPECT_TRUE(c->planetNameCandidates.empty());
  EXPECT_TRUE(c->moonNameCandidates.empty());

  SettleRequests();
  // Each file arrives whole and in its own order; files join in the order they complete.
  const Lines girls{"Ada", "Bea", "Cyd"}, boys{"Dan", "Ed"};
  Lines either = girls;
  either.insert(either.end(), boys.begin(), boys.end());
  Lines other = boys;
  other.insert(other.end(), girls.begin(), girls.end());
  EXPECT_TRUE(c->planetNameCandidates == either || c->planetNameCandidates == other)
      << testing::PrintToString(c->planetNameCandidates);
  EXPECT_EQ(Sorted(c->hostNameCandidates), Sorted(FileOrder(c->hostNamesList, 6)));
  EXPECT_EQ(c->moonNameCandidates.size(), 4u * 6u);
  for (const auto& name : c->moonNameCandidates) EXPECT_EQ(name.find('\r'), std::string::npos);
}

TEST_F(NameListLoad, FromAFolderBlankLinesBecomeEmptyNames) {
  Write("a.txt", "Ada\r\n\r\nBea\r\n");
  auto* c = scene->CreateObject("creator")->AddComponent<StarSystemCreator>();
  const Lines files{"a.txt"};
  Lines list;
  // Read from a folder, the call fills the list before it returns, so no frame has to run. The
  // blank line stays as an empty name, while the final line end adds none.
  c->LoadNameCandidatesFromFile(&files, list, false);
  EXPECT_EQ(list, (Lines{"Ada", "", "Bea"}));
}

TEST_F(NameListLoad, MissingFilesAndEmptyFileListsLeaveNothing) {
  Write("a.txt", "Ada\n");
  auto* c = scene->CreateObject("creator")->AddComponent<StarSystemCreator>();
  Lines list{"old"};
  const Lines none;
  const std::size_t routines = scene->RoutineCount();
  // An empty list of files still clears the old names but starts no routine; the null pointer
  // below leaves the names alone.
  c->LoadNameCandidatesFromFile(&none, list, true);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(scene->RoutineCount(), routines);

  list = {"old"};
  c->LoadNameCandidatesFromFile(nullptr, list, true);
  EXPECT_EQ(list, Lines{"old"}) << "no list of files: nothing is touched";

  const Lines files{"absent.txt", "a.txt"};
  c->LoadNameCandidatesFromFile(&files, list, true);
  // The old name is cleared, the absent file is passed over and the file after it is still read.
  EXPECT_EQ(list, Lines{"Ada"});
  EXPECT_TRUE(DevLog::Lines().empty()) << "a missing file is skipped silently";
}

TEST_F(NameListLoad, AFailedRequestAppendsNothingAndIsLogged) {
  struct Case {
    const char* name;
    std::string folder;
    std::string logged;
  };
  std::vector<Case> cases = {
      {"missing file behind a file URL", "file://" + (root / "nowhere").string(), "Name list not loaded from file://"},
      {"refused connection", "http://127.0.0.1:1/assets", "Name list not loaded from http://127.0.0.1:1/assets/names/"},
  };
#ifdef SKYLOOM_LOOPBACK_HTTP
  // Ignoring the status would turn this line of HTML into a name, which the empty checks below
  // would catch.
  const std::string page = "<html><body>Not Found</body></html>\n";
  test::LoopbackHttpServer server("HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\nContent-Length: " +
                                  std::to_string(page.size()) + "\r\nConnection: close\r\n\r\n" + page);
  ASSERT_NE(server.Port(), 0);
  cases.push_back({"error page", "http://127.0.0.1:" + std::to_string(server.Port()) + "/assets", "HTTP status 404"});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The count of 16 below is per case: 10 host, 2 planet and 4 moon files, each failing once.
    // Lines left from the case before would spoil it.
    DevLog::Clear();
    Application::SetAssetFolder(c.folder);
    StarSystemCreator* creator = Creator();
    SettleRequests();
    EXPECT_TRUE(creator->hostNameCandidates.empty()) << testing::PrintToString(creator->hostNameCandidates);
    EXPECT_TRUE(creator->planetNameCandidates.empty());
    EXPECT_TRUE(creator->moonNameCandidates.empty());
    EXPECT_EQ(DevLog::Lines().size(), 16u) << "one line per file";
    EXPECT_TRUE(DevLog::Contains(c.logged)) << testing::PrintToString(DevLog::Lines());
    Scene::Destroy(creator->GetObject());
    Frames(1);
  }
}

TEST_F(NameListLoad, ShippedListsNameARandomSystem) {
  Application::SetAssetFolder("");  // the game's own asset folder
  StarSystemCreator* c = Creator();
  ASSERT_GE(c->hostNameCandidates.size(), 10u * 24u);
  ASSERT_GE(c->planetNameCandidates.size(), 2u * 24u);
  ASSERT_GE(c->moonNameCandidates.size(), 4u * 24u);
  Object* galaxy = scene->CreateObject("Galaxy");
  auto* gm = galaxy->AddComponent<GalaxyManager>();
  c->moonBearingChance = 1.f;
  // With a moon chance of 1 and one moon slot, the galaxy's children come out as host, first
  // planet, its moon, which the child indexes below rely on.
  ASSERT_GE(c->RandomCreator(gm, 3, 1, 1000.f), 1);
  const std::string host = galaxy->Child(0)->name;
  ASSERT_TRUE(host.starts_with("Host - "));
  const auto& hosts = c->hostNameCandidates;
  EXPECT_NE(std::find(hosts.begin(), hosts.end(), host.substr(7)), hosts.end());
  const std::string planet = galaxy->Child(1)->name;
  ASSERT_TRUE(planet.starts_with("P00: "));
  const auto& planets = c->planetNameCandidates;
  EXPECT_NE(std::find(planets.begin(), planets.end(), planet.substr(5)), planets.end());
  EXPECT_TRUE(galaxy->Child(2)->name.starts_with("M000: " + planet.substr(5) + "'s "));
}

}  // namespace
}  // namespace sky
