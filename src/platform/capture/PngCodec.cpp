#include "platform/capture/PngCodec.h"

#include <libdeflate.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace sky {

namespace {
// libdeflate at level 2 on "sub"-filtered rows: on rendered frames it is several times faster
// than zlib's fastest level and still writes smaller files.
constexpr int kLevel = 2;
constexpr std::size_t kMaxChunk = std::size_t{1} << 30;  // PNG chunks hold less than 2^31 bytes

struct CompressorDeleter {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
  const std::uint8_t b[4] = {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                             static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
  out.insert(out.end(), b, b + 4);
}

// Length, type, data, then the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data, std::size_t size) {
  PutBigEndian(out, static_cast<std::uint32_t>(size));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  if (size) out.insert(out.end(), data, data + size);
  PutBigEndian(out, libdeflate_crc32(0, out.data() + typeAt, size + 4));
}

// Each row is its filter byte (1: "sub") and the differences to the pixel on the left.
void FilterRows(const RgbImage& image, std::vector<std::uint8_t>& rows) {
  const std::size_t stride = static_cast<std::size_t>(image.width) * 3u;
  rows.resize((stride + 1) * static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* src = image.pixels.data() + stride * static_cast<std::size_t>(y);
    std::uint8_t* dst = rows.data() + (stride + 1) * static_cast<std::size_t>(y);
    dst[0] = 1;
    ++dst;
    dst[0] = src[0];
    dst[1] = src[1];
    dst[2] = src[2];
    for (std::size_t i = 3; i < stride; ++i) dst[i] = static_cast<std::uint8_t>(src[i] - src[i - 3]);
  }
}
}  // namespace

bool PngCodec::Encode(const RgbImage& image, std::vector<std::uint8_t>& png, std::string* error) {
  png.clear();
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3u) {
    if (error) *error = "empty or short image";
    return false;
  }
  // Kept per thread: the compressor's tables are large, and the screenshot worker encodes often.
  thread_local std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor{
      libdeflate_alloc_compressor(kLevel)};
  thread_local std::vector<std::uint8_t> rows, packed;
  if (!compressor) {
    if (error) *error = "no memory for the compressor";
    return false;
  }
  FilterRows(image, rows);
  packed.resize(libdeflate_zlib_compress_bound(compressor.get(), rows.size()));
  const std::size_t packedSize = libdeflate_zlib_compress(compressor.get(), rows.data(), rows.size(), packed.data(),
                                                          packed.size());
  if (packedSize == 0) {
    if (error) *error = "compression failed";
    return false;
  }

  static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  png.reserve(packedSize + 128);
  png.insert(png.end(), signature, signature + 8);
  std::uint8_t header[13] = {};
  for (int i = 0; i < 4; ++i) {
    header[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(image.width) >> (24 - 8 * i));
    header[4 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(image.height) >> (24 - 8 * i));
  }
  header[8] = 8;  // bits per channel
  header[9] = 2;  // RGB; compression, filter method and interlace stay 0
  PutChunk(png, "IHDR", header, sizeof header);
  for (std::size_t at = 0; at < packedSize; at += kMaxChunk)
    PutChunk(png, "IDAT", packed.data() + at, std::min(kMaxChunk, packedSize - at));
  PutChunk(png, "IEND", nullptr, 0);
  return true;
}

bool PngCodec::Decode(const std::uint8_t* data, std::size_t size, RgbImage& image, std::string* error) {
  png_image img;
  std::memset(&img, 0, sizeof(img));
  img.version = PNG_IMAGE_VERSION;
  if (!data || size == 0 || !png_image_begin_read_from_memory(&img, data, size)) {
    if (error) *error = img.message[0] ? img.message : "not a PNG";
    png_image_free(&img);
    return false;
  }
  img.format = PNG_FORMAT_RGB;
  image.Resize(static_cast<int>(img.width), static_cast<int>(img.height));
  if (!png_image_finish_read(&img, nullptr, image.pixels.data(), 0, nullptr)) {
    if (error) *error = img.message;
    png_image_free(&img);
    image.Resize(0, 0);
    return false;
  }
  return true;
}

}  // namespace sky
