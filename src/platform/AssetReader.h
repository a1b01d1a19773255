#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sky {

class WebRequest;

// The one way the game reads its read-only assets (fonts, name lists, scene settings, sounds). The asset
// folder may be a plain folder, a file:// URL or an http(s):// URL; every read has a size limit
// and refuses anything larger.
class AssetReader {
 public:
  // Size limits per kind of asset, in bytes.
  static constexpr std::size_t kNameListMaxBytes = 4u << 20;
  static constexpr std::size_t kFontMaxBytes = 32u << 20;
  static constexpr std::size_t kSettingsMaxBytes = 1u << 20;
  static constexpr std::size_t kSoundMaxBytes = 32u << 20;
  // How long a read that cannot wait for a later frame waits for a web server, real seconds.
  static constexpr double kBlockingSeconds = 5.0;

  // The asset folder joined with a relative name such as "fonts/DejaVuSans.ttf".
  static std::string Locate(std::string_view relative);
  static bool IsUrl(std::string_view location) { return location.find("://") != std::string_view::npos; }
  // The file behind a plain path or a file:// URL (percent escapes decoded); none for other schemes.
  static std::optional<std::string> LocalPath(std::string_view location);

  // Reads a whole asset before returning: local files at once, web URLs by a request that waits
  // at most kBlockingSeconds (in a browser page not at all: web URLs fail). On failure `text` is empty and `error` says why ("not found",
  // "larger than the limit of N bytes", ...); the caller writes the developer-log line.
  static bool ReadNow(const std::string& location, std::size_t maxBytes, std::string& text, std::string& error);
  // Starts a web request for a URL location whose text arrives in a later frame.
  static std::shared_ptr<WebRequest> Fetch(const std::string& location, std::size_t maxBytes);

 private:
  AssetReader() = delete;
};

}  // namespace sky
