#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "platform/capture/PrintingShareSheet.h"

namespace sky {
namespace {

TEST(PrintingShareSheet, OneLineThatGivesBackEveryFieldExactly) {
  ShareRequest r;
  r.chooserTitle = "Share \"it\"";
  r.subject = "Sky";
  r.filePath = "/tmp/a b.png";
  r.text = "2024/01/02-13:45\n\nStore: https://x\r\n\\end";
  const std::string line = PrintingShareSheet::Line(r);
  ASSERT_EQ(line.rfind("share: ", 0), 0u);
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_EQ(line.find('\r'), std::string::npos);
  const nlohmann::json j = nlohmann::json::parse(line.substr(7));
  EXPECT_EQ(j["title"], r.chooserTitle);
  EXPECT_EQ(j["subject"], r.subject);
  EXPECT_EQ(j["file"], r.filePath);
  EXPECT_EQ(j["text"], r.text);
}

TEST(PrintingShareSheet, BytesThatAreNotUtf8StillMakeALine) {
  ShareRequest r;
  r.text = std::string("bad \xff byte");
  const std::string line = PrintingShareSheet::Line(r);
  EXPECT_NO_THROW(nlohmann::json::parse(line.substr(7)));
}

}  // namespace
}  // namespace sky
