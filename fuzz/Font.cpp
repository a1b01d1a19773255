// The font loader on arbitrary bytes: load, then measure and rasterise a few glyphs.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/DevLog.h"
#include "platform/ui/Font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sky::Font font;
  if (font.LoadFromMemory(std::vector<unsigned char>(data, data + size))) {
    sky::Font::Bitmap bitmap;
    for (char32_t cp : {U'A', U'g', U'\u00e9', U'\u4e2d'}) {
      (void)font.Advance(cp, 16.f);
      (void)font.Kerning(cp, U'V', 16.f);
      font.Rasterize(cp, 24.f, bitmap);
    }
  }
  sky::DevLog::Clear();
  return 0;
}
