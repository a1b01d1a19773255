#pragma once
#include "platform/ScreenBackend.h"

namespace sky {

// The screen: size in pixels (headless 1280x720), orientation setting, sleep time-out, full screen.
class Screen {
 public:
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;

  static int Width();
  static int Height();
  // Window backends report resizes here; tests set any size. Sizes below 1 become 1.
  static void SetSize(int width, int height);

  static ScreenOrientation Orientation();
  static void SetOrientation(ScreenOrientation orientation);
  static int SleepTimeout();
  static void SetSleepTimeout(int value);
  static bool FullScreen();
  static void SetFullScreen(bool fullScreen);
  // The backend's own report of the state, without asking the backend to change it.
  static void ReportFullScreen(bool fullScreen);
  // Whether this frame is drawn and presented; the window turns it off while it is minimized
  // or hidden, and the game goes on undrawn.
  static bool Drawing();
  static void SetDrawing(bool drawing);

  static void SetBackend(ScreenBackend* backend);  // nullptr: headless
  static void Reset();                             // headless defaults (tests)

 private:
  Screen() = delete;
};

}  // namespace sky
