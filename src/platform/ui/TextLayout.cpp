#include "platform/ui/TextLayout.h"

#include <cmath>

#include "platform/ui/Font.h"

namespace sky {

void TextLayout::DecodeUtf8(std::string_view text, std::u32string& out) {
  out.clear();
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    unsigned c = s[i];
    char32_t cp = 0xFFFD;
    std::size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0 || (c & 0xF0) == 0xE0 || (c & 0xF8) == 0xF0) {
      len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
      char32_t v = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
      bool ok = i + len <= n;
      for (std::size_t k = 1; ok && k < len; ++k) {
        if ((s[i + k] & 0xC0) != 0x80)
          ok = false;
        else
          v = (v << 6) | (s[i + k] & 0x3F);
      }
      // Overlong forms, surrogates and values past U+10FFFF are malformed too.
      static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
      if (ok && v >= kMin[len] && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
        cp = v;
      } else {
        len = 1;
      }
    }
    i += len;
    if (cp == '\r') {
      cp = '\n';
      if (i < n && s[i] == '\n') ++i;
    }
    out.push_back(cp);
  }
}

void TextLayout::Build(const Font& font, std::string_view text, const Settings& st) {
  DecodeUtf8(text, codepoints);
  glyphs.clear();
  lines.clear();
  width = 0.f;
  const float size = st.fontSize;
  const float maxWidth = st.rectSize.x;
  const bool wrap = st.wrap && maxWidth > 0.f;

  // Break into lines: at '\n', and when wrapping, at the last space that keeps the line inside
  // the width (a word longer than the width breaks between characters).
  std::size_t i = 0;
  const std::size_t n = codepoints.size();
  while (true) {
    Line line;
    line.first = static_cast<int>(glyphs.size());
    float pen = 0.f;
    int lastSpaceGlyph = -1;  // glyph index of the last space on this line
    std::size_t lastSpaceSource = 0;
    char32_t prev = 0;
    bool endedByNewline = false;
    while (i < n) {
      char32_t cp = codepoints[i];
      if (cp == '\n') {
        ++i;
        endedByNewline = true;
        break;
      }
      float kern = prev ? font.Kerning(prev, cp, size) : 0.f;
      float adv = font.Advance(cp, size);
      bool isSpace = cp == ' ' || cp == '\t';
      int count = static_cast<int>(glyphs.size()) - line.first;
      if (wrap && !isSpace && count > 0 && pen + kern + adv > maxWidth + 1e-3f) {
        if (lastSpaceGlyph >= 0) {
          // Move the word after the last space to the next line.
          glyphs.resize(static_cast<std::size_t>(lastSpaceGlyph));
          i = lastSpaceSource + 1;
        }
        break;
      }
      if (cp == '\t') adv = font.Advance(' ', size) * 4.f;
      if (isSpace) {
        lastSpaceGlyph = static_cast<int>(glyphs.size());
        lastSpaceSource = i;
      }
      glyphs.push_back({cp, Vec2(pen + kern, 0.f)});
      pen += kern + adv;
      prev = cp;
      ++i;
    }
    line.count = static_cast<int>(glyphs.size()) - line.first;
    // Trailing spaces take no room at a wrap or line end.
    float w = 0.f;
    for (int k = line.count - 1; k >= 0; --k) {
      const Glyph& g = glyphs[static_cast<std::size_t>(line.first + k)];
      if (g.cp == ' ' || g.cp == '\t') continue;
      w = g.pen.x + font.Advance(g.cp, size);
      break;
    }
    line.width = w;
    width = std::max(width, w);
    lines.push_back(line);
    if (!endedByNewline) {
      // Spaces at which the line wrapped do not start the next line.
      while (wrap && i < n && codepoints[i] == ' ') ++i;
      if (i >= n) break;
    } else if (i >= n) {
      // A final '\n' opens one more, empty line.
      Line empty;
      empty.first = static_cast<int>(glyphs.size());
      lines.push_back(empty);
      break;
    }
  }
  if (codepoints.empty()) lines.clear();

  wrappedLines = static_cast<int>(lines.size());
  const float step = font.LineHeight(size) * st.lineSpacing;
  const float asc = font.Ascent(size);
  const float desc = font.Descent(size);
  height = lines.empty() ? 0.f : (asc - desc) + step * static_cast<float>(lines.size() - 1);

  // Vertical truncation keeps the lines whose glyph boxes fit the rect from the top.
  if (st.truncate && !lines.empty()) {
    std::size_t keep = 0;
    while (keep < lines.size() && (asc - desc) + step * static_cast<float>(keep) <= st.rectSize.y + 1e-3f) ++keep;
    if (keep < lines.size()) {
      lines.resize(keep);
      glyphs.resize(keep ? static_cast<std::size_t>(lines.back().first + lines.back().count) : 0);
    }
  }
  const float shownHeight = lines.empty() ? 0.f : (asc - desc) + step * static_cast<float>(lines.size() - 1);

  int a = static_cast<int>(st.alignment);
  int col = a % 3, row = a / 3;  // row 0 upper, 1 middle, 2 lower
  float top;
  if (row == 0)
    top = st.rectSize.y;
  else if (row == 1)
    top = (st.rectSize.y + shownHeight) * 0.5f;
  else
    top = shownHeight;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    Line& line = lines[l];
    line.baseline = top - asc - step * static_cast<float>(l);
    float x = col == 0 ? 0.f : col == 1 ? (st.rectSize.x - line.width) * 0.5f : st.rectSize.x - line.width;
    for (int k = 0; k < line.count; ++k) {
      Glyph& g = glyphs[static_cast<std::size_t>(line.first + k)];
      g.pen = Vec2(g.pen.x + x, line.baseline);
    }
  }
}

}  // namespace sky
