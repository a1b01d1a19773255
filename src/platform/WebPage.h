#pragma once
#include <string>

namespace sky {

// The browser page the game runs in, when it runs in one (else the calls below but Online do
// nothing and return false): what tools and the player read besides the canvas.
class WebPage {
 public:
  static bool Available();
  static void SetTitle(const std::string& title);
  // The text in a <pre class="skyloom-dump" data-file="NAME"> of the page, replacing an earlier
  // one of that name: a script's file outputs, for whatever drives the page.
  static bool ShowDump(const std::string& name, const std::string& text);
  // The page's state once the game has ended: the canvas gives way to one short line.
  static void ShowFarewell(const std::string& text);
  // Offers a file of the program's file system as a download under its own name.
  static bool OfferDownload(const std::string& path);
  // A link in a new tab that cannot reach back into this page.
  static bool OpenLink(const std::string& url);
  // The system clipboard; the browser allows it only soon after a key press or a tap.
  static bool CopyText(const std::string& text);
  // The browser's own idea of whether it is online (true where nothing says otherwise).
  static bool Online();

 private:
  WebPage() = delete;
};

}  // namespace sky
