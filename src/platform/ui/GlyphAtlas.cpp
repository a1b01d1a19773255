#include "platform/ui/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Font.h"

namespace sky {

namespace {
constexpr int kPad = 1;  // empty texels between glyphs so filtering never bleeds
constexpr float kMaxPixelSize = 512.f;
// An entry for a glyph without ink, so spaces are not looked up again.
constexpr int kBlank = -1;
}  // namespace

GlyphAtlas::GlyphAtlas() : pixels(static_cast<std::size_t>(kSize) * kSize, 0) {}

int GlyphAtlas::QuantizedSize(float pixelSize) {
  return static_cast<int>(std::lround(std::clamp(pixelSize, 0.f, kMaxPixelSize) * 4.f));
}

void GlyphAtlas::Clear() {
  glyphs.clear();
  std::fill(pixels.begin(), pixels.end(), 0);
  shelfX = shelfY = 1;
  shelfHeight = 0;
  dirty = true;
  overflowed = false;
}

void GlyphAtlas::BeginFrame() {
  if (overflowed) Clear();
}

const GlyphAtlas::Glyph* GlyphAtlas::Get(const Font& font, char32_t cp, float pixelSize) {
  const int q = QuantizedSize(pixelSize);
  if (q <= 0 || !font.Loaded()) return nullptr;
  const std::uint64_t key = (static_cast<std::uint64_t>(font.StyleIndex()) << 56) |
                            (static_cast<std::uint64_t>(q) << 32) | cp;
  if (auto it = glyphs.find(key); it != glyphs.end()) return it->second.width == kBlank ? nullptr : &it->second;

  Font::Bitmap bmp;
  if (!font.Rasterize(cp, q / 4.f, bmp) || bmp.width <= 0 || bmp.height <= 0) {
    Glyph blank;
    blank.width = kBlank;
    glyphs.emplace(key, blank);
    return nullptr;
  }
  if (bmp.width + 2 * kPad > kSize || bmp.height + 2 * kPad > kSize) return nullptr;
  if (shelfX + bmp.width + kPad > kSize) {
    shelfX = 1;
    shelfY += shelfHeight + kPad;
    shelfHeight = 0;
  }
  if (shelfY + bmp.height + kPad > kSize) {
    overflowed = true;  // this frame goes without it; the next starts a fresh page
    return nullptr;
  }
  // Bitmap rows run top-down; the atlas stores rows bottom-up like every other texture.
  for (int y = 0; y < bmp.height; ++y) {
    int row = kSize - 1 - (shelfY + y);
    std::copy_n(bmp.pixels.data() + static_cast<std::size_t>(y) * bmp.width, bmp.width,
                pixels.data() + static_cast<std::size_t>(row) * kSize + shelfX);
  }
  Glyph g;
  g.width = bmp.width;
  g.height = bmp.height;
  g.xOffset = bmp.xOffset;
  g.yOffset = bmp.yOffset;
  const float inv = 1.f / kSize;
  g.uv = {shelfX * inv, (kSize - shelfY - bmp.height) * inv, bmp.width * inv, bmp.height * inv};
  shelfX += bmp.width + kPad;
  shelfHeight = std::max(shelfHeight, bmp.height);
  dirty = true;
  return &glyphs.emplace(key, g).first->second;
}

}  // namespace sky
