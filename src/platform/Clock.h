#pragma once
#include <optional>

#include "platform/DateTime.h"

namespace sky {

// Calendar time. Tests can fix "now" and the zone's standard offset.
class Clock {
 public:
  static DateTime UtcNow();
  static DateTime LocalNow();
  // Hours east of UTC of the local zone's standard time, daylight saving left out.
  static double StandardOffsetHours();

  static void SetFixedUtc(std::optional<DateTime> utc);          // nullopt: the real clock
  static void SetFixedOffsetHours(std::optional<double> hours);  // local = utc + offset

 private:
  Clock() = delete;
};

}  // namespace sky
