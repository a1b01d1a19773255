#pragma once

namespace sky {

class Object;
class PulsingClock;
class Scene;
class ScreenShotShare;
class TimedMessageController;
class UniverseManager;
struct SceneSettings;

// The screenshot share object (capture and share components, shutter sounds, links from the
// settings), the timed message line and the pulsing clock of the HUD, and the control menu's
// Share and Clock buttons, and a Share button of the pause panel (the control menu's cannot be
// reached while the pause menu covers it).
class ShareBuilder {
 public:
  struct Built {
    ScreenShotShare* share = nullptr;
    TimedMessageController* messages = nullptr;
    PulsingClock* clock = nullptr;
  };
  static Built Build(Scene& scene, const SceneSettings& settings, Object& hud, Object& controlMenu, Object& pausePanel,
                     UniverseManager& um);

 private:
  ShareBuilder() = delete;
};

}  // namespace sky
