/*
 * Table tests for checking, repairing and shortening UTF-8 text. The repair and cut functions
 * change the string in place and report what they did, so each case works on a copy, compares both
 * the text and the return value, and confirms that the result is valid UTF-8.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Utf8.h"

namespace sky {
namespace {

const std::string kBad = "\xEF\xBF\xBD";  // U+FFFD

TEST(Utf8, RepairsEveryMalformedByteAndLeavesGoodTextAlone) {
  struct Case {
    std::string label;
    std::string in;
    std::string out;
    std::size_t replaced;
  };
  // Each byte that is not part of a valid character gets its own replacement, so the overlong E0
  // 80 AF counts 3 and F4 90 80 80 counts 4. A replacement takes three bytes, so repaired text can
  // grow: "Zo\xEB" goes from 3 bytes to 5.
  const std::vector<Case> cases = {
      {"ascii", "Zoe", "Zoe", 0},
      {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x80", 0},
      {"latin-1 byte at the end", "Zo\xEB", "Zo" + kBad, 1},
      {"latin-1 byte at the start", "\xC9va", kBad + "va", 1},
      {"lone continuation in the middle", "a\x80z", "a" + kBad + "z", 1},
      {"sequence cut short at the end", "a\xE2\x82", "a" + kBad + kBad, 2},
      {"overlong slash", "\xC0\xAF", kBad + kBad, 2},
      {"overlong three-byte form", "\xE0\x80\xAF", kBad + kBad + kBad, 3},
      {"surrogate", "\xED\xA0\x80", kBad + kBad + kBad, 3},
      {"past U+10FFFF", "\xF4\x90\x80\x80", kBad + kBad + kBad + kBad, 4},
      {"invalid lead bytes", "\xFE\xFF", kBad + kBad, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    std::string s = k.in;
    EXPECT_EQ(Utf8::IsValid(k.in), k.replaced == 0);
    EXPECT_EQ(Utf8::MakeValid(s), k.replaced);
    EXPECT_EQ(s, k.out);
    EXPECT_TRUE(Utf8::IsValid(s));
  }
}

TEST(Utf8, CutsNeverSplitACharacter) {
  struct Case {
    std::string label;
    std::string in;
    std::size_t limit;
    bool bytes;  // a byte limit, else a character limit
    std::string out;
  };
  const std::string e = "\xC3\xA9";               // two bytes
  const std::string rocket = "\xF0\x9F\x9A\x80";  // four bytes
  // A byte limit inside a character drops that whole character: "a" plus the rocket cut at 3 keeps
  // only "a". In "a" + e + "b" the limit of 3 falls right after e, so e stays. A character limit
  // of 3 keeps three e's, which are six bytes.
  const std::vector<Case> cases = {
      {"short enough", "abc", 3, true, "abc"},
      {"ascii cut", "abcdef", 4, true, "abcd"},
      {"inside a two-byte character", "abc" + e, 4, true, "abc"},
      {"inside a four-byte character", "a" + rocket, 3, true, "a"},
      {"after a whole character", "a" + e + "b", 3, true, "a" + e},
      {"zero bytes", "abc", 0, true, ""},
      {"characters, not bytes", e + e + e + rocket, 3, false, e + e + e},
      {"fewer characters than the limit", e + "x", 5, false, e + "x"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    std::string s = k.in;
    const bool cut = k.bytes ? Utf8::CutToBytes(s, k.limit) : Utf8::CutToChars(s, k.limit);
    EXPECT_EQ(s, k.out);
    // The return value tells whether anything was removed, so "abc" with a limit of 3 gives false.
    EXPECT_EQ(cut, s != k.in);
    EXPECT_TRUE(Utf8::IsValid(s));
  }
}

}  // namespace
}  // namespace sky
