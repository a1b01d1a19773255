/*
 * Checks how a folder listing filters by suffix, sorts, caps its length and treats a missing
 * folder, using a temporary folder of small files.
 */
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
  // The name "json" lacks the dot and "c.json.bak" only contains the suffix, so neither may be
  // listed.
  for (const char* name : {"b.json", "a.json", "Z.json", "notes.txt", "json", "c.json.bak", "\xC3\xA9t\xC3\xA9.json"})
    std::ofstream(dir / fs::u8path(name)) << "{}";
  fs::create_directories(dir / "folder.json");
  auto names = [](const Files::Listing& l) {
    std::vector<std::string> out;
    for (const auto& f : l.files) out.push_back(f.name);
    return out;
  };
  const Files::Listing all = Files::ListFiles(dir.string(), ".json");
  // Byte order puts 'Z' (0x5A) before 'a' (0x61), and the UTF-8 lead byte 0xC3 after both.
  EXPECT_EQ(names(all), (std::vector<std::string>{"Z.json", "a.json", "b.json", "\xC3\xA9t\xC3\xA9.json"}));
  EXPECT_EQ(all.notRegular, (std::vector<std::string>{"folder.json"}));
  EXPECT_EQ(all.files[1].size, 2u);
  // The first in name order are kept; the rest are counted.
  const Files::Listing two = Files::ListFiles(dir.string(), ".json", 2);
  EXPECT_EQ(names(two), (std::vector<std::string>{"Z.json", "a.json"}));
  // Four regular files match and two are kept, which leaves 2; the folder is not counted.
  EXPECT_EQ(two.leftOut, 2u);
  // Earlier lines are dropped so that the check for an empty log covers just the two calls below.
  DevLog::Clear();
  EXPECT_TRUE(Files::ListFiles((dir / "missing").string(), ".json").files.empty());
  EXPECT_TRUE(Files::ListFiles((dir / "b.json").string(), ".json").files.empty()) << "a file is not a folder";
  EXPECT_TRUE(DevLog::Lines().empty()) << "a folder that is not there is no fault";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace sky
