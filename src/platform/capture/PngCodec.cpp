#include "platform/capture/PngCodec.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace sky {

namespace {
struct WriteTarget {
  std::vector<std::uint8_t>* out;
  char message[256];
};

void OnWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* target = static_cast<WriteTarget*>(png_get_io_ptr(png));
  target->out->insert(target->out->end(), data, data + length);
}
void OnFlush(png_structp) {}
void OnError(png_structp png, png_const_charp msg) {
  auto* target = static_cast<WriteTarget*>(png_get_error_ptr(png));
  std::strncpy(target->message, msg ? msg : "unknown error", sizeof(target->message) - 1);
  png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// Kept apart from Encode so that no C++ object lives in the frame that longjmp unwinds.
bool EncodeRows(const RgbImage& image, WriteTarget& target) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &target, OnError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &target, OnWrite, OnFlush);
  // Speed over size: level 1 with the cheap "sub" filter compresses a rendered frame well enough.
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  const std::size_t stride = static_cast<std::size_t>(image.width) * 3u;
  for (int y = 0; y < image.height; ++y)
    png_write_row(png, const_cast<png_bytep>(image.pixels.data() + stride * static_cast<std::size_t>(y)));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}
}  // namespace

bool PngCodec::Encode(const RgbImage& image, std::vector<std::uint8_t>& png, std::string* error) {
  png.clear();
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3u) {
    if (error) *error = "empty or short image";
    return false;
  }
  png.reserve(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
  WriteTarget target{&png, {}};
  if (!EncodeRows(image, target)) {
    if (error) *error = target.message[0] ? target.message : "libpng could not start";
    png.clear();
    return false;
  }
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
