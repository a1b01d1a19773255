#pragma once
#include <optional>

#include "platform/capture/CaptureBackend.h"

namespace sky {

// No screen: a black frame of the asked size, or a picture a test put in (scaled by repetition).
class NullCaptureBackend : public CaptureBackend {
 public:
  bool ReadPixels(int x, int y, int width, int height, RgbImage& out) override;
  void SetFrame(std::optional<RgbImage> picture) { frame = std::move(picture); }

 private:
  std::optional<RgbImage> frame;
};

}  // namespace sky
