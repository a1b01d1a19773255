#pragma once

namespace sky {

// Unknown: not determined.
enum class ScreenOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// What a window (or the headless default) tells the game about its screen.
class ScreenBackend {
 public:
  virtual ~ScreenBackend() = default;
  virtual void ApplyFullScreen(bool) {}
  virtual void ApplySleepTimeout(int) {}
  virtual void ApplyOrientation(ScreenOrientation) {}
};

}  // namespace sky
