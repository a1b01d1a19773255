#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/ScreenBackend.h"

namespace sky {

// The SDL2 window with an OpenGL 3.3 core context, in a browser an OpenGL ES 3.0 (WebGL 2) one
// (HiDPI-aware: sizes are drawable pixels).
// As a system it pumps events into the input state at the start of the frame and presents at
// the end; the context stays current in between, so later systems draw into the same frame.
// F11 and Alt+Enter toggle full screen; closing the window asks the application to quit.
// While the window is minimized or hidden nothing is drawn or presented (unless a screen capture
// waits for the frame).
class SdlWindow : public EngineSystem, public ScreenBackend {
 public:
  struct Settings {
    int width = 1280;  // window points
    int height = 720;
    std::string title = "Skyloom";
    bool visible = true;
    bool resizable = true;
    bool vsync = true;
    std::string icon = "icons/skyloom-64.png";  // PNG in the asset folder; empty: the system's default
  };

  // Null (with a log line) when SDL video or the GL context cannot be had.
  static std::unique_ptr<SdlWindow> Create(const Settings& settings);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void OnBeginFrame(Scene& scene) override;
  void OnRender(Scene& scene) override;
  void OnPresent(Scene& scene) override;

  void ApplyFullScreen(bool fullScreen) override;
  void ApplySleepTimeout(int value) override;

  void PumpEvents();
  void Present();
  void MakeCurrent();
  int DrawableWidth() const { return drawableWidth; }
  int DrawableHeight() const { return drawableHeight; }
  bool CloseRequested() const { return closeRequested; }
  void SetSize(int pointWidth, int pointHeight);
  // Minimized or hidden as of the last event pump.
  bool Hidden() const { return hidden; }
  // Asks for presents synced to the display (or not); true when the driver says it syncs.
  // The driver's word is all this tells: some accept the interval and still do not wait.
  bool SetVsync(bool on);
  // The refresh rate of the window's display in Hz; 0 when the display does not say.
  int RefreshRate() const;
  // The window's icon from a PNG file; false (logged) when it cannot be read.
  bool SetIcon(const std::string& pngPath);
  // A scripted run takes its input from the script alone: the pointer, keys, touches, pads and
  // focus changes of the real display (other windows coming and going) would race with it.
  void SetDeviceInputIgnored(bool ignored) { deviceInputIgnored = ignored; }

 private:
  SdlWindow() = default;
  void UpdateSize();
  void UpdateDeviceOrientation();
  void HandleEvent(const void* event);
  void OpenController(int deviceIndex);
  void CloseController(std::int32_t instanceId);

  void* window = nullptr;          // SDL_Window
  void* context = nullptr;         // SDL_GLContext
  std::vector<void*> controllers;  // SDL_GameController
  int drawableWidth = 1, drawableHeight = 1;
  int pointWidth = 1, pointHeight = 1;
  bool closeRequested = false;
  bool hidden = false;
  bool vsyncRefusalLogged = false;
  bool controllersInitialised = false;
  bool deviceInputIgnored = false;
};

}  // namespace sky
