#pragma once
#include <string>

namespace sky {

// The system clipboard (through SDL while a window is open). Without a window the text is only
// kept here, so headless runs and tests can read what would have been copied.
class Clipboard {
 public:
  static bool SetText(const std::string& text);  // false when the system clipboard refused it
  static const std::string& LastText();
  static void Clear();  // tests

 private:
  Clipboard() = delete;
};

}  // namespace sky
