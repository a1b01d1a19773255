#pragma once
#include <memory>
#include <string>

namespace sky {

class Texture;

// QR code pictures of links, for the pause menu's code images.
class QrCode {
 public:
  // A square texture: dark modules on white with a four-module quiet zone, `pixelsPerModule`
  // pixels a module. nullptr (and a log line) when the text cannot be encoded.
  static std::unique_ptr<Texture> MakeTexture(const std::string& text, const std::string& name,
                                              int pixelsPerModule = 8);
  // The module grid alone (true = dark), for tests: empty when encoding fails.
  static bool Encode(const std::string& text, int& size, std::string& modules);

 private:
  QrCode() = delete;
};

}  // namespace sky
