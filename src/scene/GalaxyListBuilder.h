#pragma once
#include <functional>

namespace sky {

class GalaxyListMenu;
class GalaxyManager;
class MenuGalaxySelection;
class Object;
class Scene;
class TimedMessageController;
class UniverseManager;

// The start screen's paged list of star systems with its Reload button, and the Keep System
// button of the in-play controls.
class GalaxyListBuilder {
 public:
  static constexpr int kPageSize = 9;  // keys 1 to 9 press the buttons of the page on show

  struct Where {
    MenuGalaxySelection* startScreen = nullptr;  // the list goes on its panel
    Object* gameControl = nullptr;               // the Keep System button goes here
    GalaxyManager* randomTemplate = nullptr;
    UniverseManager* universe = nullptr;
    TimedMessageController* timedMessage = nullptr;  // also shows what a reading skipped
    std::function<void()> enterGalaxy;
  };
  static GalaxyListMenu* Build(Scene& scene, const Where& where);

 private:
  GalaxyListBuilder() = delete;
};

}  // namespace sky
