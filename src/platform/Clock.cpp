#include "platform/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace sky {

namespace {
std::optional<DateTime> fixedUtc;
std::optional<double> fixedOffset;

DateTime FromTm(const std::tm& t) { return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec}; }

bool ToUtc(std::time_t when, std::tm& out) {
#ifdef _WIN32
  return gmtime_s(&out, &when) == 0;
#else
  return gmtime_r(&when, &out) != nullptr;
#endif
}

bool ToLocal(std::time_t when, std::tm& out) {
#ifdef _WIN32
  return localtime_s(&out, &when) == 0;
#else
  return localtime_r(&when, &out) != nullptr;
#endif
}

// Days since 1970-01-01 of a civil date (Howard Hinnant's algorithm).
long long DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

long long ToSeconds(const DateTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

DateTime FromSeconds(long long s) {
  long long days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
  long long rem = s - days * 86400;
  // Inverse of DaysFromCivil.
  long long z = days + 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
  return {y, m, d, static_cast<int>(rem / 3600), static_cast<int>(rem % 3600 / 60), static_cast<int>(rem % 60)};
}

// Offset of local time from UTC at `when`, in seconds, daylight saving included.
long long OffsetAt(std::time_t when) {
  std::tm utc{}, local{};
  if (!ToUtc(when, utc) || !ToLocal(when, local)) return 0;
  return ToSeconds(FromTm(local)) - ToSeconds(FromTm(utc));
}
}  // namespace

DateTime Clock::UtcNow() {
  if (fixedUtc) return *fixedUtc;
  std::tm t{};
  ToUtc(std::time(nullptr), t);
  return FromTm(t);
}

DateTime Clock::LocalNow() {
  if (fixedUtc || fixedOffset) {
    DateTime utc = UtcNow();
    double offset = fixedOffset ? *fixedOffset : StandardOffsetHours();
    return FromSeconds(ToSeconds(utc) + static_cast<long long>(std::llround(offset * 3600.0)));
  }
  std::tm t{};
  ToLocal(std::time(nullptr), t);
  return FromTm(t);
}

double Clock::StandardOffsetHours() {
  if (fixedOffset) return *fixedOffset;
  // Daylight saving only ever adds time, so the smaller of a winter and a summer offset is the
  // standard one, in either hemisphere.
  std::tm jan{}, jul{};
  jan.tm_year = jul.tm_year = UtcNow().year - 1900;
  jan.tm_mday = jul.tm_mday = 1;
  jul.tm_mon = 6;
  jan.tm_hour = jul.tm_hour = 12;
  long long a = OffsetAt(static_cast<std::time_t>(ToSeconds(FromTm(jan))));
  long long b = OffsetAt(static_cast<std::time_t>(ToSeconds(FromTm(jul))));
  return static_cast<double>(std::min(a, b)) / 3600.0;
}

void Clock::SetFixedUtc(std::optional<DateTime> utc) { fixedUtc = utc; }
void Clock::SetFixedOffsetHours(std::optional<double> hours) { fixedOffset = hours; }

}  // namespace sky
