#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/AssetReader.h"
#include "platform/DevLog.h"
#include "platform/Files.h"
#include "platform/WebRequest.h"
#include "platform/ui/Font.h"
#include "support/LoopbackHttpServer.h"
#include "support/Paths.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

class AssetReaderTest : public test::SceneFixture {
 protected:
  AssetReaderTest() {
    dir = fs::temp_directory_path() /
          ("skyloom assets-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(dir / "fonts");
  }
  ~AssetReaderTest() override {
    Application::SetAssetFolder("");
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = (dir / name).string();
    EXPECT_TRUE(Files::WriteText(path, bytes));
    return path;
  }
  // The same place as a file:// URL, its blank escaped.
  std::string UrlOf(const std::string& path) const { return WebRequest::EncodeUrl(test::FileUrl(fs::u8path(path))); }
  fs::path dir;
};

TEST_F(AssetReaderTest, LocalPathsOnlyForFoldersAndThisMachinesFileUrls) {
  struct Case {
    std::string location;
    std::optional<std::string> path;
  };
  const std::vector<Case> cases = {
      {"data/names/a.txt", "data/names/a.txt"}, {"file:///srv/data/a.txt", "/srv/data/a.txt"},
      {"FILE:///srv/a.txt", "/srv/a.txt"},      {"file://localhost/srv/a%20b.txt", "/srv/a b.txt"},
      {"file:///srv/%zz", "/srv/%zz"},          {"file://otherhost/srv/a.txt", std::nullopt},
      {"http://127.0.0.1/a.txt", std::nullopt}, {"https://example.org/a.txt", std::nullopt},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.location);
    EXPECT_EQ(AssetReader::LocalPath(k.location), k.path);
  }
  Application::SetAssetFolder("file:///srv/data");
  EXPECT_EQ(AssetReader::Locate("fonts/DejaVuSans.ttf"), "file:///srv/data/fonts/DejaVuSans.ttf");
  Application::SetAssetFolder("/srv/data");
  EXPECT_EQ(AssetReader::Locate("fonts/DejaVuSans.ttf"),
            Files::Join(Files::Join("/srv/data", "fonts"), "DejaVuSans.ttf"));
}

TEST_F(AssetReaderTest, AFolderAndAFileUrlReadTheSameBytesUnderTheSameLimit) {
  const std::string bytes = std::string("line\r\n\0binary\xFF", 14) + std::string(1000, 'x');
  const std::string path = Write("a.bin", bytes);
  for (const std::string& location : {path, UrlOf(path)}) {
    SCOPED_TRACE(location);
    std::string text, error;
    EXPECT_TRUE(AssetReader::ReadNow(location, bytes.size(), text, error)) << error;
    EXPECT_EQ(text, bytes);
    EXPECT_FALSE(AssetReader::ReadNow(location, bytes.size() - 1, text, error));
    EXPECT_EQ(error, "larger than the limit of " + std::to_string(bytes.size() - 1) + " bytes");
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(AssetReader::ReadNow(location + ".missing", 100, text, error));
    EXPECT_EQ(error, "not found");
  }
}

TEST_F(AssetReaderTest, FontsLoadFromAFileUrlAssetFolder) {
  const std::string shipped = Files::Join(Files::Join(Application::AssetFolder(), "fonts"), "DejaVuSans.ttf");
  std::string bytes;
  ASSERT_TRUE(Files::ReadAllText(shipped, bytes));
  Write("fonts/DejaVuSans.ttf", bytes);
  for (const std::string& folder : {dir.string(), UrlOf(dir.string())}) {
    SCOPED_TRACE(folder);
    Application::SetAssetFolder(folder);
    Font::UnloadAll();
    DevLog::Clear();
    EXPECT_TRUE(Font::ForStyle(FontStyle::Normal).Loaded());
    EXPECT_TRUE(DevLog::Lines().empty()) << testing::PrintToString(DevLog::Lines());
  }
  Application::SetAssetFolder("");
  Font::UnloadAll();
}

#ifdef SKYLOOM_LOOPBACK_HTTP
TEST_F(AssetReaderTest, WebReadsStopAtTheLimitWhetherOrNotTheLengthIsAnnounced) {
  const std::size_t limit = 64 * 1024;
  struct Case {
    std::string label;
    std::size_t size;
    bool withLength;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"announced, under", limit, true, true},
      {"announced, over", limit + 1, true, false},
      {"unannounced, under", limit, false, true},
      {"unannounced, far over", 40 * limit, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    const std::string body(k.size, 'n');
    test::LoopbackHttpServer server(test::LoopbackHttpServer::Ok(body, k.withLength));
    ASSERT_NE(server.Port(), 0);
    // Read at once, as fonts and settings are.
    std::string text, error;
    EXPECT_EQ(AssetReader::ReadNow(server.Url("/a.txt"), limit, text, error), k.ok) << error;
    EXPECT_EQ(text.size(), k.ok ? k.size : 0u);
    if (!k.ok) {
      EXPECT_EQ(error, "larger than the limit of 65536 bytes");
    }
    // Fetched over frames, as name lists are.
    auto r = AssetReader::Fetch(server.Url("/b.txt"), limit);
    ASSERT_TRUE(r->WaitFinished(5.0));
    EXPECT_EQ(r->Succeeded(), k.ok) << r->Error();
    EXPECT_EQ(r->TooLarge(), !k.ok);
    EXPECT_EQ(r->Text().size(), k.ok ? k.size : 0u);
  }
}

TEST_F(AssetReaderTest, EveryWebRequestHasALimit) {
  const std::string body(WebRequest::kDefaultMaxBytes + 1, 'n');
  test::LoopbackHttpServer server(test::LoopbackHttpServer::Ok(body, false));
  ASSERT_NE(server.Port(), 0);
  auto r = WebRequest::Get(server.Url("/big"));
  ASSERT_TRUE(r->WaitFinished(10.0));
  EXPECT_FALSE(r->Succeeded());
  EXPECT_TRUE(r->TooLarge());
  EXPECT_TRUE(r->Text().empty());
}
#endif

}  // namespace
}  // namespace sky
