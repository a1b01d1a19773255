#include "platform/render/QrCode.h"

#include <qrencode.h>

#include "platform/DevLog.h"
#include "platform/render/Texture.h"

namespace sky {

bool QrCode::Encode(const std::string& text, int& size, std::string& modules) {
  QRcode* code = QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M);
  if (!code) {
    DevLog::Write("Cannot encode '" + text + "' as a QR code");
    size = 0;
    modules.clear();
    return false;
  }
  size = code->width;
  modules.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), '\0');
  for (int i = 0; i < size * size; ++i) modules[static_cast<std::size_t>(i)] = (code->data[i] & 1) ? 1 : 0;
  QRcode_free(code);
  return true;
}

std::unique_ptr<Texture> QrCode::MakeTexture(const std::string& text, const std::string& name, int pixelsPerModule) {
  int size = 0;
  std::string modules;
  if (!Encode(text, size, modules)) return nullptr;
  constexpr int quiet = 4;  // the standard's margin, without which phones read codes poorly
  const int ppm = pixelsPerModule < 1 ? 1 : pixelsPerModule;
  const int side = (size + 2 * quiet) * ppm;
  auto texture = std::make_unique<Texture>(name, side, side);
  texture->filter = Texture::Filter::Point;
  texture->wrap = Texture::Wrap::Clamp;
  texture->mipmaps = false;
  const Vec4 dark{0.f, 0.f, 0.f, 1.f};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (!modules[static_cast<std::size_t>(y * size + x)]) continue;
      // Row 0 of the code is its top; texture row 0 is the bottom.
      int py0 = side - (quiet + y + 1) * ppm;
      int px0 = (quiet + x) * ppm;
      for (int py = py0; py < py0 + ppm; ++py)
        for (int px = px0; px < px0 + ppm; ++px) texture->SetPixel(px, py, dark);
    }
  }
  texture->MarkChanged();
  return texture;
}

}  // namespace sky
