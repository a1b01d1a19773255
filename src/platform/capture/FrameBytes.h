#pragma once
#include <cstdint>
#include <vector>

#include "platform/capture/RgbImage.h"

namespace sky {

// Pixels as a read-back hands them over, before they become an RgbImage (which a worker thread
// does, so that the main thread only copies bytes).
struct FrameBytes {
  int width = 0;
  int height = 0;
  int channels = 3;                 // 3: RGB, 4: RGBA (the alpha is dropped)
  bool bottomUp = false;            // rows as OpenGL reads them, bottom row first
  std::vector<std::uint8_t> bytes;  // width * height * channels, rows packed

  // False when the bytes are fewer than the size says.
  bool ToRgb(RgbImage& out) const;
};

}  // namespace sky
