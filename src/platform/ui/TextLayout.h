#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace sky {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Font;

// Lines and glyph pen positions of a text inside a rect. Coordinates are in the text's units
// (canvas units) relative to the rect's lower-left corner, y up; pen positions are on the
// baseline.
class TextLayout {
 public:
  struct Settings {
    float fontSize = 14.f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool truncate = true;  // drop lines that do not fit the rect's height
    float lineSpacing = 1.f;
    Vec2 rectSize{0.f};
  };
  struct Glyph {
    char32_t cp;
    Vec2 pen;
  };
  struct Line {
    int first = 0;  // index into glyphs
    int count = 0;
    float width = 0.f;
    float baseline = 0.f;
  };

  // Decodes UTF-8; malformed bytes become U+FFFD. CR LF and CR read as LF.
  static void DecodeUtf8(std::string_view text, std::u32string& out);

  void Build(const Font& font, std::string_view text, const Settings& settings);

  const std::vector<Glyph>& Glyphs() const { return glyphs; }
  const std::vector<Line>& Lines() const { return lines; }
  int LineCount() const { return static_cast<int>(lines.size()); }
  float Width() const { return width; }    // widest line
  float Height() const { return height; }  // all lines before truncation
  // Lines wrapped by width only (before truncation), for preferred heights.
  int WrappedLineCount() const { return wrappedLines; }

 private:
  std::u32string codepoints;
  std::vector<Glyph> glyphs;
  std::vector<Line> lines;
  float width = 0.f;
  float height = 0.f;
  int wrappedLines = 0;
};

}  // namespace sky
