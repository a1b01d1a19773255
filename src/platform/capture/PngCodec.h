#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/capture/RgbImage.h"

namespace sky {

// PNG files. Encoding compresses with libdeflate at a fast level (speed over size: screenshots
// are large); decoding goes through libpng and reads any PNG.
class PngCodec {
 public:
  // False (and `error` set) on an empty image or a compression failure.
  static bool Encode(const RgbImage& image, std::vector<std::uint8_t>& png, std::string* error = nullptr);
  // Any PNG libpng reads, converted to 8-bit RGB.
  static bool Decode(const std::uint8_t* data, std::size_t size, RgbImage& image, std::string* error = nullptr);

 private:
  PngCodec() = delete;
};

}  // namespace sky
