#include "common/NumberParse.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace sky {

namespace {
bool Digit(char c) { return c >= '0' && c <= '9'; }

// The grammar is checked here, so strtod's extras (leading spaces, '+', hex, inf, nan) never get in.
bool WellFormed(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  std::size_t digits = 0;
  while (i < s.size() && Digit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && Digit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    std::size_t exponentDigits = 0;
    while (i < s.size() && Digit(s[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == s.size();
}

template <typename T, typename Convert>
bool Parse(std::string_view text, T& out, Convert convert) {
  if (!WellFormed(text)) return false;
  const std::string s(text);  // strtod needs the terminating NUL
  char* end = nullptr;
  const T value = convert(s.c_str(), &end);
  // Past the range strtod answers infinity; a value too small for the type reads as (nearly) 0.
  // The C locale reads '.'; under another one strtod would stop short and the check fails.
  if (end != s.c_str() + s.size() || !std::isfinite(value)) return false;
  out = value;
  return true;
}
}  // namespace

bool NumberParse::Float(std::string_view text, float& out) { return Parse(text, out, std::strtof); }
bool NumberParse::Double(std::string_view text, double& out) { return Parse(text, out, std::strtod); }

}  // namespace sky
