#pragma once
#include <string>
#include <string_view>

namespace sky {

// UTF-8 to and from the UTF-16 the wide Windows calls take. Ill-formed input becomes U+FFFD
// rather than an error: a name is still shown and logged.
class WideText {
 public:
  static std::wstring FromUtf8(std::string_view text);
  static std::string ToUtf8(std::wstring_view text);

 private:
  WideText() = delete;
};

}  // namespace sky
