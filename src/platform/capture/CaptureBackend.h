#pragma once
#include "platform/capture/RgbImage.h"

namespace sky {

// Reads the finished frame. The null backend returns a black frame (or the picture a test set).
class CaptureBackend {
 public:
  virtual ~CaptureBackend() = default;
  // The rectangle at (x, y) from the bottom-left corner, into `out` (top row first). False when
  // nothing can be read.
  virtual bool ReadPixels(int x, int y, int width, int height, RgbImage& out) = 0;
};

}  // namespace sky
