#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace sky {

namespace {
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
}  // namespace

Texture::Texture(std::string textureName, int w, int h) : name(std::move(textureName)) { Resize(w, h); }

void Texture::MakePixels() const {
  if (!pendingPaint) return;
  std::function<void(Texture&)> paint = std::move(pendingPaint);
  pendingPaint = nullptr;
  // Every texture is made non-const; const readers only see the pixels appear earlier.
  paint(const_cast<Texture&>(*this));
}

void Texture::Resize(int newWidth, int newHeight) {
  pendingPaint = nullptr;
  width = std::max(1, newWidth);
  height = std::max(1, newHeight);
  pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u, 255);
  ++version;
}

void Texture::SetPixel(int x, int y, Vec4 rgba) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  MakePixels();
  std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4u];
  p[0] = ToByte(rgba.x);
  p[1] = ToByte(rgba.y);
  p[2] = ToByte(rgba.z);
  p[3] = ToByte(rgba.w);
}

Vec4 Texture::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  MakePixels();
  const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4u];
  return Vec4(p[0], p[1], p[2], p[3]) / 255.f;
}

}  // namespace sky
