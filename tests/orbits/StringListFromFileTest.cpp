#include <gtest/gtest.h>

#include "support/TempDir.h"

#include <filesystem>
#include <string>
#include <vector>

#include "orbits/StringListFromFile.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class NameListFile : public test::SceneFixture {
 protected:
  NameListFile() {
    root = test::UniqueTempDir("skyloom-list");
    fs::create_directories(root / "names");
    Application::SetAssetFolder(root.string());
  }
  ~NameListFile() override {
    Application::SetAssetFolder("");
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  void Write(const std::string& name, const std::string& text) {
    ASSERT_TRUE(Files::WriteText((root / "names" / name).string(), text));
  }
  // A component made hidden so the file name can be set before its creation moment.
  StringListFromFile* Make(const std::string& fileName) {
    Object* o = scene->CreateObject("list");
    o->SetActive(false);
    auto* c = o->AddComponent<StringListFromFile>();
    c->SetFileName(fileName);
    o->SetActive(true);
    return c;
  }
  fs::path root;
};

TEST_F(NameListFile, ReadsEveryLineAsItStands) {
  struct Case {
    const char* name;
    std::string text;
    Lines expected;
  };
  const std::vector<Case> cases = {
      {"LF", "Zeus\nHera\n", {"Zeus", "Hera"}},
      {"CR LF with final break", "Zeus\r\nHera\r\n", {"Zeus", "Hera"}},
      {"CR only, no final break", "Zeus\rHera", {"Zeus", "Hera"}},
      {"blank lines stay", "Zeus\n\nHera\r\n\r\n", {"Zeus", "", "Hera", ""}},
      {"spaces kept", "  Pallas Athena \n", {"  Pallas Athena "}},
      {"UTF-8 untouched", "Hēphaistos\n", {"Hēphaistos"}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("list.txt", c.text);
    const auto* list = Make("list.txt")->GetStringList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(*list, c.expected);
  }
}

TEST_F(NameListFile, DefaultFileIsReadOnCreation) {
  Write("Greek Gods.txt", "Zeus\n");
  auto* c = scene->CreateObject("list")->AddComponent<StringListFromFile>();
  EXPECT_EQ(c->GetFileName(), "Greek Gods.txt");
  ASSERT_NE(c->GetStringList(), nullptr);
  EXPECT_EQ(*c->GetStringList(), Lines{"Zeus"});
}

TEST_F(NameListFile, MissingFileKeepsWhatWasThere) {
  auto* c = Make("absent.txt");
  EXPECT_EQ(c->GetStringList(), nullptr);

  Write("a.txt", "Ra\n");
  c->SetFileName("a.txt");
  EXPECT_EQ(c->GetStringList(), nullptr) << "setting the name must not reload";
  c->Reload();
  ASSERT_NE(c->GetStringList(), nullptr);

  c->SetFileName("absent.txt");
  c->Reload();
  ASSERT_NE(c->GetStringList(), nullptr);
  EXPECT_EQ(*c->GetStringList(), Lines{"Ra"});
}

TEST_F(NameListFile, UrlAssetFolderLeavesTheListNone) {
  Write("Greek Gods.txt", "Zeus\n");
  Application::SetAssetFolder("file://" + root.string());
  EXPECT_EQ(Make("Greek Gods.txt")->GetStringList(), nullptr);
}

TEST(NameListShipped, EveryShippedListIsCleanAndSizeable) {
  const std::vector<std::string> files = {"Arabian Gods.txt",
                                          "Canaanite Gods.txt",
                                          "Egyptian Gods.txt",
                                          "Elamite Gods.txt",
                                          "Greek Gods.txt",
                                          "Inca Gods.txt",
                                          "Indian Gods.txt",
                                          "Maya Gods.txt",
                                          "Mesopotamian Gods.txt",
                                          "Native American Gods.txt",
                                          "Girl Names.txt",
                                          "Boy Names.txt",
                                          "Gemstones - Chatoyant.txt",
                                          "Gemstones - Minerals.txt",
                                          "Gemstones - Organic.txt",
                                          "Gemstones - Rocks.txt"};
  for (const auto& f : files) {
    SCOPED_TRACE(f);
    const std::string path = StringListFromFile::PathOf(f);
    std::string text;
    ASSERT_TRUE(Files::ReadAllText(path, text)) << path;
    EXPECT_EQ(text.find('\r'), std::string::npos);
    const Lines lines = Files::SplitLines(text);
    EXPECT_GE(lines.size(), 24u);
    for (const auto& line : lines) {
      EXPECT_FALSE(line.empty()) << "blank line";
      if (line.empty()) continue;
      EXPECT_NE(line.back(), ' ') << "'" << line << "'";
      EXPECT_NE(line.front(), ' ') << "'" << line << "'";
    }
  }
}

}  // namespace
}  // namespace sky
