#include "platform/LinkFlood.h"

#include "platform/DevLog.h"

namespace sky {

bool LinkFlood::Admit(std::string_view url, double now, bool openerAlive) {
  const char* why = openerAlive                      ? "its opener is still running"
                    : now - lastOpened < kMinSeconds ? "another link opened less than a second ago"
                                                     : nullptr;
  if (why) {
    if (!toldOfDrops)
      DevLog::Write("Link " + DevLog::Quoted(url) + " not opened: " + why + "; further presses are dropped quietly");
    toldOfDrops = true;
    return false;
  }
  lastOpened = now;
  toldOfDrops = false;
  return true;
}

}  // namespace sky
