#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Prefs.h"
#include "platform/RegularFile.h"
#include "platform/Utf8Path.h"
#include "support/TempDir.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

const std::string kZoe = "Zo\xc3\xab";  // "Zoë": one letter outside ASCII, two bytes in UTF-8

class Utf8PathTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = test::UniqueTempDir("skyloom-utf8"); }
  ~Utf8PathTest() override {
    Application::SetPersistentDataPath("");
    Prefs::Load(Prefs::DefaultPath());
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string Root() const { return Utf8Path::ToText(dir); }
  fs::path dir;
};

TEST_F(Utf8PathTest, TextAndPathsRoundTripAndSplitByName) {
  const std::string names[] = {kZoe, "\xe6\x98\x9f\xe7\xb3\xbb", "caf\xc3\xa9 au lait", "plain"};  // 星系
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string full = Files::Join(Files::Join(Root(), name), name + ".json");
    EXPECT_EQ(Utf8Path::ToText(Utf8Path::ToPath(full)), full);
    EXPECT_EQ(Utf8Path::FileName(full), name + ".json");
    EXPECT_EQ(Utf8Path::FileName(Utf8Path::Parent(full)), name);
  }
}

// What the system stores is the name itself: on Windows a narrow conversion in the code page
// would store "ZoÃ«" (four letters) instead.
TEST_F(Utf8PathTest, AFolderNamedZoeHoldsItsFilesUnderThatName) {
  const std::string folder = Files::Join(Root(), kZoe);
  ASSERT_TRUE(Files::CreateDirectories(Files::Join(folder, "galaxies")));
  std::string error;
  ASSERT_TRUE(RegularFile::Replace(Files::Join(Files::Join(folder, "galaxies"), kZoe + ".json"), "{}", error)) << error;
  Application::SetPersistentDataPath(folder);
  Prefs::Load(Prefs::DefaultPath());
  Prefs::SetFloat("SHOW_ORBIT_PATHS", 0.f);
  ASSERT_TRUE(Prefs::Save());

  // The system's own name for the folder, read back as UTF-8 (from UTF-16 on Windows).
  std::vector<std::string> entries;
  for (const auto& e : fs::directory_iterator(dir)) entries.push_back(Utf8Path::ToText(e.path().filename()));
  EXPECT_EQ(entries, std::vector<std::string>{kZoe}) << "not the bytes of UTF-8 read one by one";
  EXPECT_TRUE(fs::is_regular_file(dir / Utf8Path::ToPath(kZoe) / "prefs.json"));
  const Files::Listing listing = Files::ListFiles(Files::Join(folder, "galaxies"), ".json");
  ASSERT_EQ(listing.files.size(), 1u);
  EXPECT_EQ(listing.files[0].name, kZoe + ".json");
  std::string bytes;
  EXPECT_TRUE(RegularFile::Read(Files::Join(folder, "prefs.json"), 1024, bytes, error)) << error;
  EXPECT_NE(bytes.find("SHOW_ORBIT_PATHS"), std::string::npos);
}

}  // namespace
}  // namespace sky
