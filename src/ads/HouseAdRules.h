#pragma once
#include <cstdint>
#include <string>

namespace sky {

class Button;

// Orientation a house ad was last laid out or picked for.
enum class AdOrientation : std::int32_t { Undefined = 0, Portrait = 1, Landscape = 2 };

// The rules the three house ads share: the portrait test, the choice of the next entry and the
// press target's link.
class HouseAdRules {
 public:
  // Portrait when the screen is set to portrait, or rotates on its own and the device is held
  // upright; landscape when it is set to, or held in, a landscape orientation.
  static bool IsPortrait();
  // Random over the whole list (the same entry may come again), else the next in list order, so
  // the first pick after creation is entry 0. count must be above 0.
  static std::int32_t NextIndex(bool randomized, std::int32_t currentIndex, std::int32_t count);
  // A press opens `link`; an entry without a link leaves nothing to open, so a press then does
  // nothing (never the link of an earlier entry).
  static void SetPressLink(Button* button, const std::string& link);

 private:
  HouseAdRules() = delete;
};

}  // namespace sky
