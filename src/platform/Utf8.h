#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace sky {

// Byte-level repair and cutting of UTF-8 text that came from outside (files, downloads).
class Utf8 {
 public:
  // True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
  static bool IsValid(std::string_view text);
  // Replaces every byte that does not start a well-formed sequence, and every sequence cut short,
  // with U+FFFD (one per byte, as decoders commonly do). Returns how many replacements were made.
  static std::size_t MakeValid(std::string& text);
  // Shortens valid UTF-8 to at most `maxBytes` bytes without splitting a character.
  // Returns true when something was cut.
  static bool CutToBytes(std::string& text, std::size_t maxBytes);
  // Shortens valid UTF-8 to at most `maxChars` code points. Returns true when something was cut.
  static bool CutToChars(std::string& text, std::size_t maxChars);

 private:
  Utf8() = delete;
};

}  // namespace sky
