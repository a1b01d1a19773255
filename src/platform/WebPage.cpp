/*
 * Passes calls on to the page's JavaScript in an Emscripten build; in other builds the calls are
 * stubs. Apart from Online, the calls ask Available first, so Module.skyloomPage is used only
 * where it exists. Strings cross as C pointers that UTF8ToString reads, so a text ends at its
 * first zero byte.
 */
#include "platform/WebPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <filesystem>
#endif

namespace sky {

#ifdef __EMSCRIPTEN__
// The page's side (web/page.js) does the DOM work; these only hand the strings over. The same
// code also runs under node (the test programs), where there is no page.
bool WebPage::Available() {
  // Asked once and kept, so the page must have set Module.skyloomPage before the first call.
  static const bool inPage = EM_ASM_INT({ return typeof document === 'object' && Module.skyloomPage ? 1 : 0; }) != 0;
  return inPage;
}

void WebPage::SetTitle(const std::string& title) {
  if (!Available()) return;
  EM_ASM({ document.title = UTF8ToString($0); }, title.c_str());
}

bool WebPage::ShowDump(const std::string& name, const std::string& text) {
  if (!Available()) return false;
  return EM_ASM_INT({ return Module.skyloomPage.showDump(UTF8ToString($0), UTF8ToString($1)) ? 1 : 0; },
                    name.c_str(), text.c_str()) != 0;
}

void WebPage::ShowFarewell(const std::string& text) {
  if (!Available()) return;
  EM_ASM({ Module.skyloomPage.showFarewell(UTF8ToString($0)); }, text.c_str());
}

bool WebPage::OfferDownload(const std::string& path) {
  if (!Available()) return false;
  // The page gets the full path and the last name: "/out/a.txt" goes with "a.txt".
  const std::string name = std::filesystem::path(path).filename().string();
  return EM_ASM_INT({ return Module.skyloomPage.offerDownload(UTF8ToString($0), UTF8ToString($1)) ? 1 : 0; },
                    path.c_str(), name.c_str()) != 0;
}

bool WebPage::OpenLink(const std::string& url) {
  if (!Available()) return false;
  return EM_ASM_INT({ return Module.skyloomPage.openLink(UTF8ToString($0)) ? 1 : 0; }, url.c_str()) != 0;
}

bool WebPage::CopyText(const std::string& text) {
  if (!Available()) return false;
  return EM_ASM_INT({ return Module.skyloomPage.copyText(UTF8ToString($0)) ? 1 : 0; }, text.c_str()) != 0;
}

bool WebPage::Online() {
  // Only an explicit false counts as offline. A missing navigator or an undefined onLine gives
  // true, and Available is not asked, so this also answers without a page.
  return EM_ASM_INT({ return typeof navigator === 'object' && navigator.onLine === false ? 0 : 1; }) != 0;
}
#else
bool WebPage::Available() { return false; }
void WebPage::SetTitle(const std::string&) {}
bool WebPage::ShowDump(const std::string&, const std::string&) { return false; }
void WebPage::ShowFarewell(const std::string&) {}
bool WebPage::OfferDownload(const std::string&) { return false; }
bool WebPage::OpenLink(const std::string&) { return false; }
bool WebPage::CopyText(const std::string&) { return false; }
bool WebPage::Online() { return false; }
#endif

}  // namespace sky
