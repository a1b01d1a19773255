#include "platform/ui/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "platform/Application.h"
#include "platform/DevLog.h"
#include "platform/Files.h"

namespace sky {

struct Font::Face {
  stbtt_fontinfo info{};
};

namespace {
constexpr float kFallbackAdvance = 0.55f;  // per em, when no face is loaded
std::array<std::unique_ptr<Font>, 4>& Faces() {
  static std::array<std::unique_ptr<Font>, 4> faces;
  return faces;
}
}  // namespace

Font::Font() : face(std::make_unique<Face>()) { asciiAdvance.fill(kFallbackAdvance); }
Font::~Font() = default;

std::string Font::FileFor(FontStyle style) {
  switch (style) {
    case FontStyle::Bold: return "DejaVuSans-Bold.ttf";
    case FontStyle::Italic: return "DejaVuSans-Oblique.ttf";
    case FontStyle::BoldAndItalic: return "DejaVuSans-BoldOblique.ttf";
    case FontStyle::Normal: break;
  }
  return "DejaVuSans.ttf";
}

Font& Font::ForStyle(FontStyle style) {
  int i = static_cast<int>(style);
  if (i < 0 || i > 3) i = 0;
  auto& slot = Faces()[i];
  if (!slot) {
    slot = std::make_unique<Font>();
    slot->styleIndex = i;
    std::string path = Files::Join(Files::Join(Application::AssetFolder(), "fonts"), FileFor(static_cast<FontStyle>(i)));
    slot->Load(path);
  }
  return *slot;
}

void Font::UnloadAll() {
  for (auto& f : Faces()) f.reset();
}

bool Font::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    DevLog::Write("Font not found, text uses plain metrics: " + path);
    return false;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!LoadFromMemory(std::move(bytes))) {
    DevLog::Write("Font file is not a TrueType font, text uses plain metrics: " + path);
    return false;
  }
  return true;
}

bool Font::LoadFromMemory(std::vector<unsigned char> bytes) {
  loaded = false;
  data = std::move(bytes);
  // The header check keeps stb from reading past a truncated or foreign file's end.
  if (data.size() < 12 || stbtt_GetFontOffsetForIndex(data.data(), 0) != 0 ||
      !stbtt_InitFont(&face->info, data.data(), 0)) {
    data.clear();
    asciiAdvance.fill(kFallbackAdvance);
    return false;
  }
  int a, d, g;
  stbtt_GetFontVMetrics(&face->info, &a, &d, &g);
  emScale = stbtt_ScaleForMappingEmToPixels(&face->info, 1.f);
  ascent = a * emScale;
  descent = d * emScale;
  lineGap = g * emScale;
  loaded = true;
  for (int c = 0; c < 128; ++c) {
    int adv, lsb;
    stbtt_GetCodepointHMetrics(&face->info, c, &adv, &lsb);
    asciiAdvance[c] = adv * emScale;
  }
  return true;
}

int Font::GlyphIndex(char32_t cp) const { return loaded ? stbtt_FindGlyphIndex(&face->info, static_cast<int>(cp)) : 0; }

float Font::Ascent(float size) const { return ascent * size; }
float Font::Descent(float size) const { return descent * size; }
float Font::LineHeight(float size) const { return (ascent - descent + lineGap) * size; }

float Font::Advance(char32_t cp, float size) const {
  if (cp < 128) return asciiAdvance[cp] * size;
  if (!loaded) return kFallbackAdvance * size;
  int adv, lsb;
  stbtt_GetGlyphHMetrics(&face->info, GlyphIndex(cp), &adv, &lsb);
  return adv * emScale * size;
}

float Font::Kerning(char32_t a, char32_t b, float size) const {
  if (!loaded) return 0.f;
  return stbtt_GetCodepointKernAdvance(&face->info, static_cast<int>(a), static_cast<int>(b)) * emScale * size;
}

bool Font::BitmapBox(char32_t cp, float pixelSize, int& x0, int& y0, int& x1, int& y1) const {
  x0 = y0 = x1 = y1 = 0;
  if (!loaded || pixelSize <= 0.f) return false;
  float s = emScale * pixelSize;
  stbtt_GetGlyphBitmapBox(&face->info, GlyphIndex(cp), s, s, &x0, &y0, &x1, &y1);
  return true;
}

bool Font::Rasterize(char32_t cp, float pixelSize, Bitmap& out) const {
  int x0, y0, x1, y1;
  if (!BitmapBox(cp, pixelSize, x0, y0, x1, y1)) return false;
  out.width = x1 - x0;
  out.height = y1 - y0;
  out.xOffset = x0;
  out.yOffset = y0;
  out.pixels.assign(static_cast<std::size_t>(std::max(0, out.width) * std::max(0, out.height)), 0);
  if (out.width <= 0 || out.height <= 0) return true;  // blank glyph (space)
  float s = emScale * pixelSize;
  stbtt_MakeGlyphBitmap(&face->info, out.pixels.data(), out.width, out.height, out.width, s, s, GlyphIndex(cp));
  return true;
}

}  // namespace sky
