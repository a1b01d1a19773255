#include "platform/capture/NullCaptureBackend.h"

namespace sky {

bool NullCaptureBackend::ReadPixels(int x, int y, int width, int height, RgbImage& out) {
  out.Resize(width, height);
  if (!frame || frame->width <= 0 || frame->height <= 0) return true;
  const RgbImage& f = *frame;
  for (int row = 0; row < height; ++row) {
    // Output row 0 is the top of the rectangle; the picture is stored top row first too.
    int screenY = y + height - 1 - row;  // from the bottom
    int fy = f.height - 1 - (screenY % f.height);
    for (int col = 0; col < width; ++col) {
      int fx = (x + col) % f.width;
      const std::uint8_t* src = f.At(fx, fy);
      std::uint8_t* dst = out.At(col, row);
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
    }
  }
  return true;
}

}  // namespace sky
