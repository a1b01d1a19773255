/*
 * Settles for the house ads which way up the screen counts, which list entry comes next and what a
 * press opens; it keeps no state, so each ad holds its own index and orientation.
 */
#include "ads/HouseAdRules.h"

#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Screen.h"
#include "platform/ui/Button.h"

namespace sky {

bool HouseAdRules::IsPortrait() {
  const ScreenOrientation screen = Screen::Orientation();
  const DeviceOrientation device = Input::DeviceOrientation();
  const bool autoRotation = screen == ScreenOrientation::AutoRotation;
  if (autoRotation && (device == DeviceOrientation::Portrait || device == DeviceOrientation::PortraitUpsideDown))
    return true;
  if (screen == ScreenOrientation::Portrait || screen == ScreenOrientation::PortraitUpsideDown) return true;
  if (autoRotation && (device == DeviceOrientation::LandscapeLeft || device == DeviceOrientation::LandscapeRight))
    return false;
  if (screen == ScreenOrientation::LandscapeLeft) return false;
  // A device lying flat on an auto-rotating screen counts as upright.
  return screen != ScreenOrientation::LandscapeRight;
}

std::int32_t HouseAdRules::NextIndex(bool randomized, std::int32_t currentIndex, std::int32_t count) {
  // An empty list gives -1, which must not be used as an index.
  if (count <= 0) return -1;
  if (randomized) return Random::Index(count);
  // A negative index (none shown yet) leads to entry 0.
  std::int32_t next = currentIndex + 1;
  if (next < 0) next = 0;
  // The remainder wraps past the end: with three entries, index 2 gives 3 % 3 = 0.
  return next % count;
}

void HouseAdRules::SetPressLink(Button* button, const std::string& link) {
  if (!button) return;
  // Listeners add up, so without this a press would also open the links of earlier entries.
  button->onClick.RemoveAll();
  if (link.empty()) return;
  button->onClick.Add([link] { Application::OpenURL(link); });
}

}  // namespace sky
