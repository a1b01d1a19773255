/*
 * Pins the exact strings that number and date formatting produce, and how text is cut into lines,
 * using tables of independent cases.
 */
#include <gtest/gtest.h>

#include "common/TextFormat.h"
#include "platform/Files.h"

namespace sky {
namespace {

TEST(TextFormatTest, NumberFormats) {
  struct Case {
    std::string got, want;
  };
  // Exact halves go to the even digit: 2.5 gives 2 and -1.25 gives -1.2. A value that rounds to
  // zero loses its minus sign. The width in D counts digits without the sign, so -5 at width 2 is
  // -05, and longer numbers are not cut.
  const Case cases[] = {
      {TextFormat::Fixed(3.14159, 1), "3.1"},
      {TextFormat::Fixed(2.0, 2), "2.00"},
      {TextFormat::Fixed(0.00004, 4), "0.0000"},
      {TextFormat::Fixed(-0.01, 1), "0.0"},
      {TextFormat::Fixed(2.5, 0), "2"},
      {TextFormat::Fixed(-1.25, 1), "-1.2"},
      {TextFormat::Fixed(1234.5678, 2), "1234.57"},
      {TextFormat::D(42), "42"},
      {TextFormat::D(7, 2), "07"},
      {TextFormat::D(7, 3), "007"},
      {TextFormat::D(1234, 3), "1234"},
      {TextFormat::D(-5, 2), "-05"},
      {TextFormat::Signed(5), "+5"},
      {TextFormat::Signed(-3), "-3"},
      {TextFormat::Signed(0), "0"},
      {TextFormat::General(0.1f), "0.1"},
      {TextFormat::General(1.0), "1"},
      {TextFormat::General(123456789.0), "1.234568E+08"},
      {TextFormat::General(0.0001), "0.0001"},
      {TextFormat::General(0.00001), "1E-05"},
      {TextFormat::General(-2.5), "-2.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(TextFormatTest, DatePatterns) {
  DateTime t{2026, 3, 4, 0, 30, 9};
  // hh is the 12-hour clock, so half past midnight reads 12:30 and 13:05 gives 01.
  EXPECT_EQ(TextFormat::Date(t, "UTC yyyy/MM/dd-hh:mm:ss"), "UTC 2026/03/04-12:30:09");
  EXPECT_EQ(TextFormat::Date(t, "HH:mm"), "00:30");
  DateTime pm{1999, 12, 31, 13, 5, 0};
  EXPECT_EQ(TextFormat::Date(pm, "hh HH yyyyMMdd"), "01 13 19991231");
  EXPECT_EQ(TextFormat::Date(pm, "x-y_z"), "x-y_z");
}

TEST(TextFormatTest, LineSplittingTreatsCrLfAsOneBreak) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // A final break closes the last line without opening another, so a lone CR LF gives one empty
  // line and empty text gives none.
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b"}}, {"a\nb", {"a", "b"}}, {"a\rb\r", {"a", "b"}},
      {"a\n\nb", {"a", "", "b"}}, {"\r\n", {""}},       {"", {}},
      {" a b \n", {" a b "}},
  };
  for (const Case& c : cases) EXPECT_EQ(Files::SplitLines(c.text), c.lines);
}

}  // namespace
}  // namespace sky
