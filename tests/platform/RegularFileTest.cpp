#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/RegularFile.h"
#include "support/FullDisk.h"
#include "support/TempDir.h"
#include "support/WindowsPipe.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sky {
namespace {

namespace fs = std::filesystem;

class RegularFileTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = test::UniqueTempDir("skyloom-regular"); }
  void TearDown() override { fs::remove_all(dir); }

  std::string Path(const std::string& name) const { return (dir / name).string(); }
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Every name in the folder, hidden ones included: nothing half-written may stay behind.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir;
};

TEST_F(RegularFileTest, ReadTakesOnlyARegularFileWithinItsLimit) {
  Put("ten.txt", "0123456789");
  Put("empty.txt", "");
  fs::create_directories(dir / "folder");
  struct Case {
    const char* name;
    std::string path;
    std::size_t max;
    bool ok;
    std::string bytesOrError;
  };
  std::vector<Case> cases = {
      {"a file at its limit", Path("ten.txt"), 10, true, "0123456789"},
      {"an empty file", Path("empty.txt"), 10, true, ""},
      {"one byte past the limit", Path("ten.txt"), 9, false, "larger than the limit of 9 bytes"},
      {"missing", Path("none.txt"), 10, false, "not found"},
      {"below a file", Path("ten.txt") + "/x", 10, false, "not found"},
      {"a folder", Path("folder"), 10, false, "not a regular file"},
      {"no name", "", 10, false, "not found"},
  };
#if defined(__unix__) || defined(__APPLE__)
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir / "zero.png");
  cases.push_back({"a FIFO nobody writes to", Path("pipe"), 10, false, "not a regular file"});
  cases.push_back({"a link to an endless device", Path("zero.png"), 10, false, "not a regular file"});
  fs::create_symlink(dir / "ten.txt", dir / "link.txt");
  cases.push_back({"a link to a regular file", Path("link.txt"), 10, true, "0123456789"});
#elif defined(_WIN32)
  test::WindowsPipe pipe;
  ASSERT_TRUE(pipe.Ok());
  cases.push_back({"a named pipe nobody writes to", pipe.Path(), 10, false, "not a regular file"});
  cases.push_back({"the null device", "NUL", 10, false, "not a regular file"});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = "stale", error;
    EXPECT_EQ(RegularFile::Read(c.path, c.max, bytes, error), c.ok);
    EXPECT_EQ(c.ok ? bytes : error, c.bytesOrError);
    if (!c.ok) {
      EXPECT_TRUE(bytes.empty());
    }
  }
}

#if defined(__unix__) || defined(__APPLE__)
// Something other than a regular file under the name is left as it was, and nothing blocks.
TEST_F(RegularFileTest, ReplaceLeavesWhatIsNotARegularFileAlone) {
  ASSERT_EQ(::mkfifo(Path("pipe.json").c_str(), 0600), 0);
  fs::create_directories(dir / "folder.json");
  Put("theirs.json", "not ours");
  fs::create_symlink(dir / "theirs.json", dir / "link.json");
  for (const char* name : {"pipe.json", "folder.json", "link.json"}) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(RegularFile::Replace(Path(name), "{}", error));
    EXPECT_EQ(error, "not a regular file");
  }
  EXPECT_EQ(Get("theirs.json"), "not ours") << "a link is not followed";
  EXPECT_TRUE(fs::is_fifo(dir / "pipe.json"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"folder.json", "link.json", "pipe.json", "theirs.json"}));
}
#elif defined(_WIN32)
// A folder, a named pipe and a device under the name are left as they were, and nothing blocks.
TEST_F(RegularFileTest, ReplaceLeavesWhatIsNotARegularFileAlone) {
  fs::create_directories(dir / "folder.json");
  test::WindowsPipe pipe;
  ASSERT_TRUE(pipe.Ok());
  for (const std::string& path : {Path("folder.json"), pipe.Path(), std::string("NUL")}) {
    SCOPED_TRACE(path);
    std::string error;
    EXPECT_FALSE(RegularFile::Replace(path, "{}", error));
    EXPECT_EQ(error, "not a regular file");
  }
  EXPECT_EQ(pipe.Pending(), 0u) << "nothing reaches the pipe";
  EXPECT_TRUE(fs::is_directory(dir / "folder.json"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"folder.json"}));
}
#endif

TEST_F(RegularFileTest, ReplaceWritesTheWholeFileOrLeavesTheOldOne) {
  std::string error;
  ASSERT_TRUE(RegularFile::Replace(Path("prefs.json"), "first", error)) << error;
  EXPECT_EQ(Get("prefs.json"), "first");
  ASSERT_TRUE(RegularFile::Replace(Path("prefs.json"), "second, longer", error)) << error;
  EXPECT_EQ(Get("prefs.json"), "second, longer");
  EXPECT_FALSE(RegularFile::Replace(Path("no/such/folder/prefs.json"), "x", error));
  EXPECT_NE(error.find("cannot create a file in its folder"), std::string::npos) << error;
#ifdef SKY_TEST_FULL_DISK
  {
    test::FullDisk full(8);
    EXPECT_FALSE(RegularFile::Replace(Path("prefs.json"), "third, too long for the disk", error));
  }
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_EQ(Get("prefs.json"), "second, longer") << "the old file stays whole";
#endif
  EXPECT_EQ(Names(), (std::vector<std::string>{"prefs.json"})) << "no temporary file is left";
}

#if defined(__unix__) || defined(__APPLE__)
// A game killed while writing leaves its temporary file; the next write of that file clears it,
// but not one of a game that is still running (it may be about to rename it).
TEST_F(RegularFileTest, AKilledGamesTemporaryFileGoesWithTheNextWrite) {
  const std::string dead = ".prefs.json.999999999.0.tmp";  // past any process id the system gives
  const std::string alive = ".prefs.json." + std::to_string(::getppid()) + ".3.tmp";
  Put(dead, "half");
  Put(alive, "busy");
  Put(".other.json.999999999.0.tmp", "not this file's");
  std::string error;
  ASSERT_TRUE(RegularFile::Replace(Path("prefs.json"), "{}", error)) << error;
  EXPECT_EQ(Names(), (std::vector<std::string>{".other.json.999999999.0.tmp", alive, "prefs.json"}));
}
#endif

TEST_F(RegularFileTest, CreateNewNeverReplacesAndTheFirstFreeNameIsTaken) {
  std::string error;
  EXPECT_EQ(RegularFile::CreateNew(Path("a.png"), "one", error), RegularFile::Created::Written);
  EXPECT_EQ(RegularFile::CreateNew(Path("a.png"), "two", error), RegularFile::Created::NameTaken);
  EXPECT_EQ(Get("a.png"), "one");
  fs::create_directories(dir / "a_3.png");  // anything at all holds a name
  auto name = [&](int n) { return Path(RegularFile::Numbered("a", "_", n, ".png")); };
  EXPECT_EQ(RegularFile::CreateFirstFree(name, [](int) { return std::string_view("two"); }, error), Path("a_2.png"));
  std::string per;
  EXPECT_EQ(RegularFile::CreateFirstFree(
                name,
                [&](int n) -> std::string_view {
                  per = "content for " + std::to_string(n);
                  return per;
                },
                error),
            Path("a_4.png"));
  EXPECT_EQ(Get("a_2.png"), "two");
  EXPECT_EQ(Get("a_4.png"), "content for 4") << "the content may follow the name";
  EXPECT_EQ(RegularFile::CreateFirstFree(name, [](int) { return std::string_view("x"); }, error, 2), "");
  EXPECT_EQ(error, "no free name after 2 tries");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.png", "a_2.png", "a_3.png", "a_4.png"}));
}

TEST_F(RegularFileTest, NumberedNamesStartPlainAndCountFromTwo) {
  EXPECT_EQ(RegularFile::Numbered("Skyloom_20240102134501", "_", 1, ".png"), "Skyloom_20240102134501.png");
  EXPECT_EQ(RegularFile::Numbered("Skyloom_20240102134501", "_", 2, ".png"), "Skyloom_20240102134501_2.png");
  EXPECT_EQ(RegularFile::Numbered("Host - Ah Puch", " ", 12, ".json"), "Host - Ah Puch 12.json");
}

// Writers racing for one name each end with a file of their own, whole.
TEST_F(RegularFileTest, RacingCreatorsNeverShareAName) {
  constexpr int kWriters = 8;
  std::vector<std::string> written(kWriters);
  std::vector<std::thread> threads;
  for (int w = 0; w < kWriters; ++w) {
    threads.emplace_back([&, w] {
      const std::string content(4096, static_cast<char>('a' + w));
      std::string error;
      written[static_cast<std::size_t>(w)] = RegularFile::CreateFirstFree(
          [&](int n) { return Path(RegularFile::Numbered("Host", " ", n, ".json")); },
          [&](int) { return std::string_view(content); }, error);
    });
  }
  for (auto& t : threads) t.join();
  std::set<std::string> distinct(written.begin(), written.end());
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kWriters));
  for (int w = 0; w < kWriters; ++w) {
    const std::string& path = written[static_cast<std::size_t>(w)];
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(Get(fs::path(path).filename().string()), std::string(4096, static_cast<char>('a' + w)));
  }
  EXPECT_EQ(Names().size(), static_cast<std::size_t>(kWriters));
}

}  // namespace
}  // namespace sky
