#include <gtest/gtest.h>

#include <string>

#include "common/NumberParse.h"

namespace sky {
namespace {

TEST(NumberParseTest, ReadsDecimalNumbersOnly) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"0", true, 0.0},
      {"0.02", true, 0.02},
      {"-1.5", true, -1.5},
      {".5", true, 0.5},
      {"5.", true, 5.0},
      {"1e3", true, 1000.0},
      {"2.5E-2", true, 0.025},
      {"1e+2", true, 100.0},
      {"", false, 0},
      {"-", false, 0},
      {".", false, 0},
      {"+1", false, 0},
      {" 1", false, 0},
      {"1 ", false, 0},
      {"1,5", false, 0},
      {"1.5x", false, 0},
      {"0x10", false, 0},
      {"0x1p3", false, 0},
      {"inf", false, 0},
      {"-infinity", false, 0},
      {"nan", false, 0},
      {"1e", false, 0},
      {"1e+", false, 0},
      {"--1", false, 0},
      {"1e400", false, 0},
  };
  for (const Case& c : cases) {
    double d = -7.0;
    EXPECT_EQ(NumberParse::Double(c.text, d), c.ok) << "'" << c.text << "'";
    EXPECT_DOUBLE_EQ(d, c.ok ? c.value : -7.0) << "'" << c.text << "': a failure leaves the value";
    float f = -7.f;
    EXPECT_EQ(NumberParse::Float(c.text, f), c.ok) << "'" << c.text << "'";
    EXPECT_FLOAT_EQ(f, c.ok ? static_cast<float>(c.value) : -7.f) << "'" << c.text << "'";
  }
}

TEST(NumberParseTest, FloatRangeAndRoundingAreTheFloatsOwn) {
  float f = 0.f;
  EXPECT_FALSE(NumberParse::Float("1e39", f)) << "past the largest float";
  double d = 0.0;
  EXPECT_TRUE(NumberParse::Double("1e39", d));
  EXPECT_DOUBLE_EQ(d, 1e39);
  // Rounded once to the nearest float, not through a double first: this value lies just above
  // the midpoint of two floats, and a double rounds it onto the midpoint (then to even, below).
  ASSERT_TRUE(NumberParse::Float("1.00000005960464477550", f));
  EXPECT_EQ(f, 1.00000011920928955078125f);
  // A text not ended by NUL: only the view's characters count.
  const std::string longer = "2.5junk";
  ASSERT_TRUE(NumberParse::Float(std::string_view(longer).substr(0, 3), f));
  EXPECT_FLOAT_EQ(f, 2.5f);
}

}  // namespace
}  // namespace sky
