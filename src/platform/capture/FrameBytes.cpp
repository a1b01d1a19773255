#include "platform/capture/FrameBytes.h"

#include <algorithm>

namespace sky {

bool FrameBytes::ToRgb(RgbImage& out) const {
  if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) ||
      bytes.size() <
          static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(channels)) {
    out.Resize(0, 0);
    return false;
  }
  if (out.width != width || out.height != height) out.Resize(width, height);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* src = bytes.data() + rowBytes * static_cast<std::size_t>(bottomUp ? height - 1 - row : row);
    std::uint8_t* dst = out.At(0, row);
    if (channels == 3) {
      std::copy(src, src + rowBytes, dst);
    } else {
      for (int i = 0; i < width; ++i, src += 4, dst += 3) {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
      }
    }
  }
  return true;
}

}  // namespace sky
