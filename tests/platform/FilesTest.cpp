#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/DevLog.h"
#include "platform/Files.h"
#include "support/TempDir.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

TEST(FilesTest, ListFilesNamesOnlyRegularFilesWithTheSuffixInByteOrder) {
  const fs::path dir = test::UniqueTempDir("skyloom-files");
  for (const char* name : {"b.json", "a.json", "Z.json", "notes.txt", "json", "c.json.bak", "\xC3\xA9t\xC3\xA9.json"})
    std::ofstream(dir / fs::u8path(name)) << "{}";
  fs::create_directories(dir / "folder.json");
  EXPECT_EQ(Files::ListFiles(dir.string(), ".json"),
            (std::vector<std::string>{"Z.json", "a.json", "b.json", "\xC3\xA9t\xC3\xA9.json"}));
  DevLog::Clear();
  EXPECT_TRUE(Files::ListFiles((dir / "missing").string(), ".json").empty());
  EXPECT_TRUE(Files::ListFiles((dir / "b.json").string(), ".json").empty()) << "a file is not a folder";
  EXPECT_TRUE(DevLog::Lines().empty()) << "a folder that is not there is no fault";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace sky
