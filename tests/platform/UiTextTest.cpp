/*
 * Checks UTF-8 decoding, text measuring, wrapping, alignment and truncation, and the font's
 * loading, fallback and rasterising. Layout tests set fields on a Text component, or build a
 * TextLayout directly through Width, and read back the lines and glyphs. Expected widths and
 * baselines are computed from the font's own metrics, so they hold for whichever regular font is
 * shipped.
 */
#include <string>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "support/SceneFixture.h"

namespace sky {
namespace {

TEST(UiTextUtf8, DecodesValidAndReplacesMalformedSequences) {
  struct Case {
    std::string label;
    std::string bytes;
    std::u32string want;
  };
  // Each malformed byte becomes its own U+FFFD: the cut-off E2 82 gives two, the surrogate ED A0
  // 80 gives three. The literal with the lone continuation byte is split in two because a hex
  // escape takes in all hex digits that follow, so the b would otherwise join \x80.
  const std::vector<Case> cases = {
      {"ascii", "Ab", U"Ab"},
      {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x80", U"\u00E9\u20AC\U0001F680"},
      {"lone continuation byte",
       "a\x80"
       "b",
       U"a\uFFFDb"},
      {"truncated sequence at the end", "a\xE2\x82", U"a\uFFFD\uFFFD"},
      {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"CR LF and CR become LF", "a\r\nb\rc", U"a\nb\nc"},
  };
  std::u32string out;
  for (const Case& k : cases) {
    // The same out string is passed for every case, so decoding has to replace its old contents,
    // not append to them.
    TextLayout::DecodeUtf8(k.bytes, out);
    EXPECT_EQ(out, k.want) << k.label;
  }
}

class UiText : public test::SceneFixture {
 protected:
  UiText() {
    Object* c = scene->CreateObject("Canvas");
    c->AddComponent<Canvas>()->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
    Object* o = scene->CreateObject("Label", c);
    rt = o->AddComponent<RectTransform>();
    // The alignment test computes its positions from this 300 x 200 size.
    rt->sizeDelta = {300, 200};
    text = o->AddComponent<Text>();
    text->fontSize = 20;
  }
  const Font& Regular() { return Font::ForStyle(FontStyle::Normal); }
  // Measures a string with wrapping and truncation off, so the rect plays no part. The font size
  // must match the one the constructor gives the label, because tests compare the two.
  float Width(std::string_view s) {
    TextLayout l;
    TextLayout::Settings st;
    st.fontSize = 20;
    st.wrap = false;
    st.truncate = false;
    l.Build(Regular(), s, st);
    return l.Width();
  }
  RectTransform* rt = nullptr;
  Text* text = nullptr;
};

TEST_F(UiText, TheShippedFontsLoadForEveryStyle) {
  for (FontStyle s : {FontStyle::Normal, FontStyle::Bold, FontStyle::Italic, FontStyle::BoldAndItalic})
    EXPECT_TRUE(Font::ForStyle(s).Loaded()) << Font::FileFor(s);
  // Bold is a different face: wider than the regular one.
  EXPECT_GT(Font::ForStyle(FontStyle::Bold).Advance('m', 20), Regular().Advance('m', 20));
}

TEST_F(UiText, MeasuringAddsAdvancesAndKerningAndScalesWithSize) {
  const Font& f = Regular();
  EXPECT_LT(Width("iiii"), Width("WWWW"));
  // The pair's width is both advances plus the kerning between them, so a layout that left kerning
  // out would fail for any font that kerns "AV".
  EXPECT_NEAR(Width("AV"), f.Advance('A', 20) + f.Kerning('A', 'V', 20) + f.Advance('V', 20), 1e-3f);
  text->text = "Skyloom";
  float w20 = text->PreferredWidth();
  text->fontSize = 40;
  EXPECT_NEAR(text->PreferredWidth(), 2.f * w20, 1e-3f);
  // Trailing blanks take no room.
  EXPECT_NEAR(Width("ab   "), Width("ab"), 1e-4f);
}

TEST_F(UiText, WrapsAtSpacesBreaksLongWordsAndKeepsNewlines) {
  const float space = Regular().Advance(' ', 20);
  struct Case {
    std::string label;
    std::string text;
    float width;
    HorizontalWrapMode wrap;
    std::vector<std::string> lines;  // expected lines, as ASCII
  };
  // One extra unit absorbs rounding, yet is far too little for a third word.
  const float two = Width("alpha beta") + 1.f;
  // The over-long word gets the width of "abcde" plus a tenth of a space, too little for an f, so
  // it breaks after the e. Empty text has no lines at all, while a final newline adds an empty
  // one.
  const std::vector<Case> cases = {
      {"fits", "alpha beta gamma", 1000, HorizontalWrapMode::Wrap, {"alpha beta gamma"}},
      {"wraps after two words", "alpha beta gamma", two, HorizontalWrapMode::Wrap, {"alpha beta", "gamma"}},
      {"spaces at a wrap vanish", "alpha beta   gamma", two, HorizontalWrapMode::Wrap, {"alpha beta", "gamma"}},
      {"overflow keeps one line", "alpha beta gamma", two, HorizontalWrapMode::Overflow, {"alpha beta gamma"}},
      {"newlines split", "one\ntwo\n\nfour", 1000, HorizontalWrapMode::Wrap, {"one", "two", "", "four"}},
      {"a final newline opens an empty line", "end\n", 1000, HorizontalWrapMode::Wrap, {"end", ""}},
      {"a word wider than the rect breaks",
       "abcdefghij",
       Width("abcde") + space * 0.1f,
       HorizontalWrapMode::Wrap,
       {"abcde", "fghij"}},
      {"empty", "", 100, HorizontalWrapMode::Wrap, {}},
  };
  for (const Case& k : cases) {
    rt->sizeDelta = {k.width, 1000};
    text->text = k.text;
    text->horizontalOverflow = k.wrap;
    const TextLayout& l = text->Layout();
    std::vector<std::string> got;
    for (const auto& line : l.Lines()) {
      std::string s;
      // A line is a run of count glyphs starting at index first in the layout's glyph list. The
      // cast to char loses nothing because the cases are ASCII. Trailing blanks are stripped
      // afterwards, so the check doesn't depend on whether a line keeps the spaces it wrapped at.
      for (int i = 0; i < line.count; ++i)
        s.push_back(static_cast<char>(l.Glyphs()[static_cast<std::size_t>(line.first + i)].cp));
      while (!s.empty() && s.back() == ' ') s.pop_back();
      got.push_back(s);
    }
    EXPECT_EQ(got, k.lines) << k.label;
    for (const auto& line : l.Lines()) {
      // Single-glyph lines are exempt: one glyph can't be broken further, even when it is wider
      // than the rect.
      if (k.wrap == HorizontalWrapMode::Wrap && line.count > 1) {
        EXPECT_LE(line.width, k.width + 1e-3f) << k.label;
      }
    }
    EXPECT_EQ(text->LineCount(), static_cast<int>(k.lines.size())) << k.label;
  }
}

TEST_F(UiText, AlignmentPlacesLinesInTheRect) {
  const Font& f = Regular();
  text->text = "Hi";
  const float w = Width("Hi");
  // Descent is negative, below the baseline, so the height of one line is asc - desc.
  const float asc = f.Ascent(20), desc = f.Descent(20);
  struct Case {
    TextAnchor anchor;
    float x;         // pen x of the first glyph
    float baseline;  // of the only line, from the rect bottom
  };
  // Baselines count up from the rect's bottom. With an ascent of 18 and a descent of -5 the line
  // is 23 tall: centred in 200, its top is at 111.5 and its baseline at 93.5. At the bottom the
  // baseline sits at 5.
  const std::vector<Case> cases = {
      {TextAnchor::UpperLeft, 0, 200 - asc},
      {TextAnchor::UpperRight, 300 - w, 200 - asc},
      {TextAnchor::MiddleCenter, (300 - w) / 2, (200 + (asc - desc)) / 2 - asc},
      {TextAnchor::LowerLeft, 0, -desc},
  };
  for (const Case& k : cases) {
    text->alignment = k.anchor;
    const TextLayout& l = text->Layout();
    // Stops here on a wrong count, since the checks below index the first glyph and line.
    ASSERT_EQ(l.LineCount(), 1);
    EXPECT_NEAR(l.Glyphs()[0].pen.x, k.x, 1e-3f) << static_cast<int>(k.anchor);
    EXPECT_NEAR(l.Lines()[0].baseline, k.baseline, 1e-3f) << static_cast<int>(k.anchor);
  }
}

TEST_F(UiText, LineSpacingAndTruncation) {
  const Font& f = Regular();
  const float step = f.LineHeight(20);
  const float box = f.Ascent(20) - f.Descent(20);
  text->text = "a\nb\nc\nd";
  text->verticalOverflow = VerticalWrapMode::Overflow;
  const TextLayout& l = text->Layout();
  ASSERT_EQ(l.LineCount(), 4);
  EXPECT_NEAR(l.Lines()[0].baseline - l.Lines()[1].baseline, step, 1e-3f);
  // Only the first line needs its full box; each of the other three adds one line step.
  EXPECT_NEAR(text->PreferredHeight(), box + 3 * step, 1e-3f);
  text->lineSpacing = 2.f;
  // Layout() is called again because the spacing has changed since the last call.
  EXPECT_NEAR(text->Layout().Lines()[0].baseline - text->Layout().Lines()[1].baseline, 2 * step, 1e-3f);
  // Truncation keeps only the lines that fit from the top: room for two and a half here.
  text->lineSpacing = 1.f;
  text->verticalOverflow = VerticalWrapMode::Truncate;
  // Showing n lines takes box + (n - 1) steps. Two need 1 step and three need 2, so 1.5 steps
  // leave room for just two.
  rt->sizeDelta = {300, box + 1.5f * step};
  EXPECT_EQ(text->Layout().LineCount(), 2);
  EXPECT_EQ(text->LineCount(), 4);  // before truncation
}

TEST_F(UiText, OpacityIsTheColoursAlpha) {
  text->color = {1, 0, 0, 1};
  text->SetAlpha(0.25f);
  EXPECT_FLOAT_EQ(text->color.w, 0.25f);
  EXPECT_FLOAT_EQ(text->Alpha(), 0.25f);
  EXPECT_FLOAT_EQ(text->color.x, 1.f);
}

TEST(UiFont, AMissingOrForeignFileFallsBackToPlainMetrics) {
  // Empties the log first, so the message found below must come from this Load and not from an
  // earlier test.
  DevLog::Clear();
  Font missing;
  EXPECT_FALSE(missing.Load("/nonexistent/font.ttf"));
  EXPECT_TRUE(DevLog::Contains("Font not found"));
  Font junk;
  // 64 equal bytes carry no font header, so loading must fail. Advance still has to return a
  // positive width, which lets text be laid out without a font.
  EXPECT_FALSE(junk.LoadFromMemory(std::vector<unsigned char>(64, 0x5A)));
  EXPECT_FALSE(junk.Loaded());
  EXPECT_GT(junk.Advance('a', 10), 0.f);
  Font::Bitmap b;
  EXPECT_FALSE(junk.Rasterize('a', 10, b));
}

TEST(UiFont, RasterisesCoverageAtThePixelSizeAsked) {
  const Font& f = Font::ForStyle(FontStyle::Normal);
  Font::Bitmap small, large;
  ASSERT_TRUE(f.Rasterize('H', 16, small));
  ASSERT_TRUE(f.Rasterize('H', 64, large));
  // The sizes differ by a factor of 4, and the tolerance allows for rounding to whole pixels:
  // heights of 12 and 45 would give 3.75. The cast avoids an integer division.
  EXPECT_NEAR(static_cast<float>(large.height) / small.height, 4.f, 0.6f);
  int inked = 0;
  // Counts pixels that are more than half covered. They must make up over a fifth of the bitmap,
  // which rules out a blank or very faint glyph.
  for (unsigned char c : large.pixels) inked += c > 128;
  EXPECT_GT(inked, large.width * large.height / 5);
  EXPECT_LT(large.yOffset, 0);  // the top of an 'H' is above the baseline
}

}  // namespace
}  // namespace sky
