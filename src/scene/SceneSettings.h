#pragma once
#include <string>

namespace sky {

// The scene settings a packager may edit (links, labels, texts), read from "scene.json" in the
// asset folder. Missing or malformed entries keep their built-in values.
struct SceneSettings {
  std::string title = "SKYLOOM";
  std::string storeLink = "https://example.org/skyloom/download";
  std::string websiteLink = "https://example.org/skyloom";
  std::string shareChooserTitle = "Share your view of the sky";
  std::string shareSubject = "Skyloom screenshot";
  // The share text's link lines; an empty channel link leaves its line out.
  std::string shareStoreLabel = "Get Skyloom:";
  std::string shareStoreLink = "https://example.org/skyloom/download";
  std::string shareChannelLabel = "Watch:";
  std::string shareChannelLink = "https://example.org/skyloom/videos";
  std::string aboutTitle = "ABOUT";
  std::string aboutButton = "OK";
  std::string aboutText = "Skyloom is a small space sandbox.";
  std::string chaosTitle = "Chaos Parameters";
  std::string chaosButton = "OK";

  // Reads the file at `location` (a path, file:// or web URL) through the asset reader; a missing
  // or malformed file logs one line and keeps the defaults.
  static SceneSettings Load(const std::string& location);
  static SceneSettings FromJsonText(const std::string& text, const std::string& origin);
};

}  // namespace sky
