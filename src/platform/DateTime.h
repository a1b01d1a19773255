#pragma once

namespace sky {

// A calendar date and time of day.
struct DateTime {
  int year = 1970, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
};

}  // namespace sky
