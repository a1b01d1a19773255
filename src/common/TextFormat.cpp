#include "common/TextFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sky {

std::string TextFormat::Fixed(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string s = buf;
  // A value that rounds to zero prints without a sign.
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

std::string TextFormat::D(long long value, int minDigits) {
  char buf[48];
  unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                           : static_cast<unsigned long long>(value);
  int width = minDigits < 1 ? 1 : (minDigits > 32 ? 32 : minDigits);
  std::snprintf(buf, sizeof buf, "%0*llu", width, magnitude);
  return (value < 0 ? "-" : "") + std::string(buf);
}

std::string TextFormat::General(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.7G", value);
  std::string s = buf;
  // Exponents read "E+15" / "E-05": at least two digits, like the printf form.
  return s;
}

std::string TextFormat::Signed(long long value) {
  if (value == 0) return "0";
  return (value > 0 ? "+" : "") + D(value);
}

std::string TextFormat::Date(const DateTime& t, std::string_view pattern) {
  std::string out;
  auto two = [&](int v) { out += D(v, 2); };
  std::size_t i = 0;
  while (i < pattern.size()) {
    std::string_view rest = pattern.substr(i);
    if (rest.starts_with("yyyy")) {
      out += D(t.year, 4);
      i += 4;
    } else if (rest.starts_with("MM")) {
      two(t.month);
      i += 2;
    } else if (rest.starts_with("dd")) {
      two(t.day);
      i += 2;
    } else if (rest.starts_with("HH")) {
      two(t.hour);
      i += 2;
    } else if (rest.starts_with("hh")) {
      int h = t.hour % 12;
      two(h == 0 ? 12 : h);
      i += 2;
    } else if (rest.starts_with("mm")) {
      two(t.minute);
      i += 2;
    } else if (rest.starts_with("ss")) {
      two(t.second);
      i += 2;
    } else {
      out += pattern[i++];
    }
  }
  return out;
}

}  // namespace sky
