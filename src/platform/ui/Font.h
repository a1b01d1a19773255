#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TextLayout.h"

namespace sky {

// One TrueType or OpenType face (FreeType, which is built for untrusted files) for measuring and rasterising. Sizes are em sizes in any unit; metrics
// scale linearly (no hinting), so text measured in canvas units lines up with pixels drawn
// at size x canvas scale. A face whose file is missing measures with plain fallback metrics
// and rasterises nothing.
class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The shipped face for a style, loaded from the asset folder on first use.
  static Font& ForStyle(FontStyle style);
  static std::string FileFor(FontStyle style);
  // Drops the loaded faces (tests that change the asset folder).
  static void UnloadAll();

  // Reads a face from a path or URL through the asset reader. Any failure writes one
  // developer-log line and leaves the plain fallback metrics.
  bool Load(const std::string& location);
  // Takes any bytes; a face FreeType refuses, or one without usable outlines, returns false
  // and leaves the fallback metrics.
  bool LoadFromMemory(std::vector<unsigned char> data);
  bool Loaded() const { return loaded; }
  int StyleIndex() const { return styleIndex; }

  float Ascent(float size) const;      // above the baseline, positive
  float Descent(float size) const;     // below the baseline, negative
  float LineHeight(float size) const;  // baseline to baseline at line spacing 1
  float Advance(char32_t cp, float size) const;
  float Kerning(char32_t a, char32_t b, float size) const;

  struct Bitmap {
    int width = 0, height = 0;
    int xOffset = 0, yOffset = 0;  // from the pen on the baseline to the top-left, pixels, y down
    std::vector<unsigned char> pixels;
  };
  // Coverage of one glyph at `pixelSize` pixels per em; false when the face has no outlines.
  bool Rasterize(char32_t cp, float pixelSize, Bitmap& out) const;
  // Bitmap box without rasterising, same conventions.
  bool BitmapBox(char32_t cp, float pixelSize, int& x0, int& y0, int& x1, int& y1) const;

 private:
  struct Face;
  unsigned GlyphIndex(char32_t cp) const;
  void Reset();
  std::unique_ptr<Face> face;
  std::vector<unsigned char> data;
  bool loaded = false;
  int styleIndex = 0;
  float emScale = 1.f;                                  // em units to "size 1"
  float ascent = 0.8f, descent = -0.2f, lineGap = 0.f;  // per em
  std::array<float, 128> asciiAdvance{};                // per em
};

}  // namespace sky
