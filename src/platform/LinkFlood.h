#pragma once
#include <limits>
#include <string>
#include <string_view>

namespace sky {

// Keeps a stream of link presses from starting a stream of opener processes: at most one link
// opens each second, and a link whose opener still runs is not opened again. Extra presses are
// dropped with one developer-log line a burst.
class LinkFlood {
 public:
  static constexpr double kMinSeconds = 1.0;

  // Whether `url` may open at `now` (seconds on any steady clock); when it may, the opening is
  // counted. `openerAlive`: an opener started for this very link has not exited yet.
  bool Admit(std::string_view url, double now, bool openerAlive);

 private:
  double lastOpened = -std::numeric_limits<double>::infinity();
  bool toldOfDrops = false;
};

}  // namespace sky
