#include "platform/ui/Font.h"

#include <algorithm>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include "platform/AssetReader.h"
#include "platform/DevLog.h"

namespace sky {

namespace {
constexpr float kFallbackAdvance = 0.55f;  // per em, when no face is loaded

std::array<std::unique_ptr<Font>, 4>& Faces() {
  static std::array<std::unique_ptr<Font>, 4> faces;
  return faces;
}

// One library for every face; never released, faces may outlive other statics.
FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}

constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
}  // namespace

struct Font::Face {
  FT_Face ft = nullptr;
  float sizeSet = -1.f;  // pixels per em last given to FreeType
  ~Face() { Release(); }
  void Release() {
    if (ft) FT_Done_Face(ft);
    ft = nullptr;
    sizeSet = -1.f;
  }
  bool SetPixelSize(float pixelSize) {
    if (sizeSet == pixelSize) return true;
    const auto size26_6 = static_cast<FT_F26Dot6>(std::lround(pixelSize * 64.f));
    if (size26_6 <= 0 || FT_Set_Char_Size(ft, 0, size26_6, 72, 72) != 0) return false;
    sizeSet = pixelSize;
    return true;
  }
};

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
    slot->Load(AssetReader::Locate("fonts/" + FileFor(static_cast<FontStyle>(i))));
  }
  return *slot;
}

void Font::UnloadAll() {
  for (auto& f : Faces()) f.reset();
}

bool Font::Load(const std::string& location) {
  std::string text, error;
  if (!AssetReader::ReadNow(location, AssetReader::kFontMaxBytes, text, error)) {
    Reset();
    DevLog::Write((error == "not found" ? "Font not found, text uses plain metrics: "
                                        : "Font not read (" + error + "), text uses plain metrics: ") +
                  location);
    return false;
  }
  if (!LoadFromMemory(std::vector<unsigned char>(text.begin(), text.end()))) {
    DevLog::Write("Font file is not a usable TrueType font, text uses plain metrics: " + location);
    return false;
  }
  return true;
}

void Font::Reset() {
  face->Release();
  data.clear();
  data.shrink_to_fit();
  loaded = false;
  emScale = 1.f;
  ascent = 0.8f;
  descent = -0.2f;
  lineGap = 0.f;
  asciiAdvance.fill(kFallbackAdvance);
}

bool Font::LoadFromMemory(std::vector<unsigned char> bytes) {
  Reset();
  FT_Library lib = Library();
  if (!lib || bytes.empty()) return false;
  data = std::move(bytes);  // FreeType reads the face from this buffer for as long as it lives
  FT_Face ft = nullptr;
  if (FT_New_Memory_Face(lib, data.data(), static_cast<FT_Long>(data.size()), 0, &ft) != 0 || !ft) {
    Reset();
    return false;
  }
  face->ft = ft;
  // Only scalable faces with a sane em square and an outline for a common letter are taken, so a
  // cut-off file whose tables still parse does not draw blank labels.
  const bool scalable = FT_IS_SCALABLE(ft) && ft->units_per_EM >= 16 && ft->units_per_EM <= 16384;
  const FT_UInt probe = scalable ? FT_Get_Char_Index(ft, 'H') : 0;
  if (!scalable || probe == 0 || FT_Load_Glyph(ft, probe, FT_LOAD_NO_SCALE | kLoadFlags) != 0 ||
      ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE || ft->glyph->outline.n_points <= 0) {
    Reset();
    return false;
  }
  emScale = 1.f / static_cast<float>(ft->units_per_EM);
  ascent = ft->ascender * emScale;
  descent = ft->descender * emScale;
  lineGap = std::max(0.f, (ft->height - (ft->ascender - ft->descender)) * emScale);
  if (!std::isfinite(ascent) || !std::isfinite(descent) || ascent <= descent) {
    ascent = 0.8f;
    descent = -0.2f;
  }
  loaded = true;
  for (char32_t c = 0; c < 128; ++c) {
    FT_Fixed adv = 0;
    if (FT_Get_Advance(ft, GlyphIndex(c), FT_LOAD_NO_SCALE | kLoadFlags, &adv) == 0) asciiAdvance[c] = adv * emScale;
  }
  return true;
}

unsigned Font::GlyphIndex(char32_t cp) const {
  return loaded ? FT_Get_Char_Index(face->ft, static_cast<FT_ULong>(cp)) : 0u;
}

float Font::Ascent(float size) const { return ascent * size; }
float Font::Descent(float size) const { return descent * size; }
float Font::LineHeight(float size) const { return (ascent - descent + lineGap) * size; }

float Font::Advance(char32_t cp, float size) const {
  if (cp < 128) return asciiAdvance[cp] * size;
  if (!loaded) return kFallbackAdvance * size;
  FT_Fixed adv = 0;
  if (FT_Get_Advance(face->ft, GlyphIndex(cp), FT_LOAD_NO_SCALE | kLoadFlags, &adv) != 0)
    return kFallbackAdvance * size;
  return adv * emScale * size;
}

float Font::Kerning(char32_t a, char32_t b, float size) const {
  if (!loaded || !FT_HAS_KERNING(face->ft)) return 0.f;
  FT_Vector k{};
  if (FT_Get_Kerning(face->ft, GlyphIndex(a), GlyphIndex(b), FT_KERNING_UNSCALED, &k) != 0) return 0.f;
  return k.x * emScale * size;
}

bool Font::BitmapBox(char32_t cp, float pixelSize, int& x0, int& y0, int& x1, int& y1) const {
  x0 = y0 = x1 = y1 = 0;
  if (!loaded || !(pixelSize > 0.f) || !face->SetPixelSize(pixelSize)) return false;
  if (FT_Load_Glyph(face->ft, GlyphIndex(cp), kLoadFlags) != 0) return false;
  FT_GlyphSlot g = face->ft->glyph;
  if (g->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  FT_BBox box;
  FT_Outline_Get_CBox(&g->outline, &box);
  // 26.6 units to whole pixels covering the outline; y flips to point down.
  x0 = static_cast<int>(std::floor(box.xMin / 64.0));
  x1 = static_cast<int>(std::ceil(box.xMax / 64.0));
  y0 = -static_cast<int>(std::ceil(box.yMax / 64.0));
  y1 = -static_cast<int>(std::floor(box.yMin / 64.0));
  return true;
}

bool Font::Rasterize(char32_t cp, float pixelSize, Bitmap& out) const {
  out = Bitmap{};
  if (!loaded || !(pixelSize > 0.f) || !face->SetPixelSize(pixelSize)) return false;
  if (FT_Load_Glyph(face->ft, GlyphIndex(cp), kLoadFlags | FT_LOAD_RENDER) != 0) return false;
  const FT_GlyphSlot g = face->ft->glyph;
  const FT_Bitmap& bm = g->bitmap;
  if (g->format != FT_GLYPH_FORMAT_BITMAP || bm.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
  out.width = static_cast<int>(bm.width);
  out.height = static_cast<int>(bm.rows);
  out.xOffset = g->bitmap_left;
  out.yOffset = -g->bitmap_top;
  out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
  if (out.width <= 0 || out.height <= 0) return true;  // blank glyph (space)
  const int pitch = bm.pitch;
  for (int y = 0; y < out.height; ++y) {
    const unsigned char* row = pitch >= 0 ? bm.buffer + static_cast<std::ptrdiff_t>(y) * pitch
                                          : bm.buffer + static_cast<std::ptrdiff_t>(out.height - 1 - y) * -pitch;
    std::copy_n(row, out.width, out.pixels.data() + static_cast<std::size_t>(y) * out.width);
  }
  return true;
}

}  // namespace sky
