#include "platform/Clipboard.h"

#include <SDL.h>

#include "platform/DevLog.h"
#include "platform/WebPage.h"

namespace sky {

namespace {
std::string& Last() {
  static std::string text;
  return text;
}
}  // namespace

bool Clipboard::SetText(const std::string& text) {
  Last() = text;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return true;
  // SDL keeps a page's clipboard to itself; the browser's own one takes it.
  if (WebPage::Available()) return WebPage::CopyText(text);
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    DevLog::Write(std::string("Clipboard: ") + SDL_GetError());
    return false;
  }
  return true;
}

const std::string& Clipboard::LastText() { return Last(); }
void Clipboard::Clear() { Last().clear(); }

}  // namespace sky
