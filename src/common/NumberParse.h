#pragma once
#include <string_view>

namespace sky {

// Decimal numbers from text typed by people (command line, scripts): an optional '-', digits with
// an optional '.', an optional exponent; no spaces, no '+', no hexadecimal, no inf or nan. The
// whole text must be the number. Not every standard library has floating-point std::from_chars,
// so this one way serves every platform.
class NumberParse {
 public:
  // False (and `out` unchanged) for anything else or a value past the type's range.
  static bool Float(std::string_view text, float& out);
  static bool Double(std::string_view text, double& out);

 private:
  NumberParse() = delete;
};

}  // namespace sky
