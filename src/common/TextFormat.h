#pragma once
#include <string>
#include <string_view>

#include "platform/DateTime.h"

namespace sky {

// The game's text formats.
class TextFormat {
 public:
  // "F<n>": fixed point with exactly n decimals ("F1", "F2", "F4"; n = 0 is "{0:F0}").
  static std::string Fixed(double value, int decimals);
  // "D": plain decimal; with minDigits, zero-padded ("{0:D2}", "{0:D3}").
  static std::string D(long long value, int minDigits = 0);
  // Floats without a format: the general form with at most seven significant digits.
  static std::string General(double value);
  // "+#;-#;0": a sign before non-zero values.
  static std::string Signed(long long value);
  // yyyy MM dd HH hh mm ss; every other character is copied.
  static std::string Date(const DateTime& t, std::string_view pattern);
};

}  // namespace sky
