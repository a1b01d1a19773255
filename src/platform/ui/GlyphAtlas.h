#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/ui/Rect.h"

namespace sky {

class Font;

// Glyph coverage bitmaps packed into one single-channel texture, rasterised on first use at the
// pixel size they are shown at. Rows are packed on shelves; when the page is full it is cleared
// at the start of the next frame and filled again with what that frame draws.
class GlyphAtlas {
 public:
  static constexpr int kSize = 1024;

  struct Glyph {
    sky::Rect uv;  // in the atlas, v up (row 0 at the bottom, as uploaded)
    int width = 0, height = 0;
    int xOffset = 0, yOffset = 0;  // pen to top-left, pixels, y down
  };

  GlyphAtlas();

  // Looks up or rasterises; nullptr when the glyph has no ink (spaces) or does not fit.
  const Glyph* Get(const Font& font, char32_t cp, float pixelSize);
  // Start of a frame: clears a page that overflowed during the last one.
  void BeginFrame();
  void Clear();

  const std::vector<std::uint8_t>& Pixels() const { return pixels; }
  bool Dirty() const { return dirty; }
  void ClearDirty() { dirty = false; }
  int GlyphCount() const { return static_cast<int>(glyphs.size()); }
  bool Overflowed() const { return overflowed; }
  // Atlas size keys are quarter pixels.
  static int QuantizedSize(float pixelSize);

 private:
  std::unordered_map<std::uint64_t, Glyph> glyphs;
  std::vector<std::uint8_t> pixels;
  int shelfX = 1, shelfY = 1, shelfHeight = 0;
  bool dirty = true;
  bool overflowed = false;
};

}  // namespace sky
