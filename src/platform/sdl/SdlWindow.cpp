#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include "platform/render/GlApi.h"
#include <png.h>

#include <algorithm>

#include "platform/Application.h"
#include "platform/DevLog.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Screen.h"
#include "platform/WebPage.h"
#include "platform/capture/ScreenCapture.h"

namespace sky {

namespace {
KeyCode FromScancode(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sc - SDL_SCANCODE_A));
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (sc - SDL_SCANCODE_1));
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sc - SDL_SCANCODE_F1));
  switch (sc) {
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_DELETE: return KeyCode::Delete;
    case SDL_SCANCODE_INSERT: return KeyCode::Insert;
    case SDL_SCANCODE_HOME: return KeyCode::Home;
    case SDL_SCANCODE_END: return KeyCode::End;
    case SDL_SCANCODE_PAGEUP: return KeyCode::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return KeyCode::PageDown;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
    case SDL_SCANCODE_MINUS: return KeyCode::Minus;
    case SDL_SCANCODE_EQUALS: return KeyCode::Equals;
    case SDL_SCANCODE_COMMA: return KeyCode::Comma;
    case SDL_SCANCODE_PERIOD: return KeyCode::Period;
    case SDL_SCANCODE_SLASH: return KeyCode::Slash;
    case SDL_SCANCODE_AC_BACK: return KeyCode::Back;
    default: return KeyCode::None;
  }
}

GamepadButton FromControllerButton(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_GUIDE: return GamepadButton::Guide;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DPadRight;
    default: return GamepadButton::Count;
  }
}

int MouseButtonIndex(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
  }
}

std::int64_t TouchKey(SDL_TouchID device, SDL_FingerID finger) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(device) * 1000003u + static_cast<std::uint64_t>(finger));
}
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create(const Settings& settings) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    DevLog::Write(std::string("Window: no video: ") + SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<SdlWindow> w(new SdlWindow());
#ifdef __EMSCRIPTEN__
  // WebGL 2, which is OpenGL ES 3.0.
  constexpr int kMajor = 3, kMinor = 0, kProfile = SDL_GL_CONTEXT_PROFILE_ES;
  const char* const kWanted = "OpenGL ES 3.0";
#else
  constexpr int kMajor = 3, kMinor = 3, kProfile = SDL_GL_CONTEXT_PROFILE_CORE;
  const char* const kWanted = "OpenGL 3.3 core";
#endif
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kMinor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kProfile);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  SDL_Window* sw = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    std::max(1, settings.width), std::max(1, settings.height), flags);
  if (!sw) {
    DevLog::Write(std::string("Window: cannot create it: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  w->window = sw;
  SDL_GLContext ctx = SDL_GL_CreateContext(sw);
  if (!ctx) {
    DevLog::Write(std::string("Window: no ") + kWanted + " context: " + SDL_GetError());
    return nullptr;  // the destructor closes the window and video
  }
  w->context = ctx;
  if (GlVersion() < kMajor * 10 + kMinor) {
    DevLog::Write("Window: OpenGL " + std::to_string(GlVersion()) + " is older than " + kWanted);
    return nullptr;
  }
  w->SetVsync(settings.vsync);
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    w->controllersInitialised = true;
  } else {
    DevLog::Write(std::string("Window: no game controllers: ") + SDL_GetError());
  }
  // A page has no window icon to set (the browser shows the site's).
  if (!settings.icon.empty() && !WebPage::Available()) {
    // Only a folder on disk: an asset folder behind a URL has no window to dress.
    std::string assets = Application::AssetFolder();
    if (assets.rfind("file://", 0) == 0) assets = assets.substr(7);
    if (assets.find("://") == std::string::npos) w->SetIcon(Files::Join(assets, settings.icon));
  }
#ifdef __EMSCRIPTEN__
  // No text is typed into the game; with text input off SDL keeps the browser from acting on
  // the game's keys (Space scrolling, Enter, '+' and '-').
  SDL_StopTextInput();
#endif
  w->UpdateSize();
  Screen::SetBackend(w.get());
  Screen::ReportFullScreen(false);
  w->ApplySleepTimeout(Screen::SleepTimeout());
  return w;
}

SdlWindow::~SdlWindow() {
  Screen::SetBackend(nullptr);
  Screen::SetDrawing(true);
  for (void* c : controllers) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
  controllers.clear();
  if (controllersInitialised) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
  if (window) SDL_DestroyWindow(static_cast<SDL_Window*>(window));
  // Video stays initialised: shutting it down unloads the GL driver, after which the leak
  // checker cannot tell the driver's allocations from ours. The process end releases it.
}

bool SdlWindow::SetVsync(bool on) {
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on && !vsyncRefusalLogged) {
    vsyncRefusalLogged = true;
    DevLog::Write(std::string("Window: no vsync: ") + SDL_GetError());
  }
  return SDL_GL_GetSwapInterval() != 0;
}

int SdlWindow::RefreshRate() const {
  SDL_DisplayMode mode{};
  int display = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(window));
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return std::max(0, mode.refresh_rate);
}

bool SdlWindow::SetIcon(const std::string& pngPath) {
  constexpr png_uint_32 kLargest = 1024;          // pixels a side; an icon never needs more
  constexpr std::size_t kMaxBytes = 4u << 20;     // a 1024 px RGBA PNG stored without compression
  std::string bytes;
  if (!Files::ReadAllText(pngPath, bytes, kMaxBytes)) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    DevLog::Write("Window: icon '" + pngPath + "' is not a PNG: " + image.message);
    png_image_free(&image);
    return false;
  }
  if (image.width == 0 || image.height == 0 || image.width > kLargest || image.height > kLargest) {
    DevLog::Write("Window: icon '" + pngPath + "' is " + std::to_string(image.width) + "x" +
                  std::to_string(image.height) + " pixels; at most " + std::to_string(kLargest) + " a side is used");
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    DevLog::Write("Window: icon '" + pngPath + "' cannot be decoded: " + image.message);
    png_image_free(&image);
    return false;
  }
  const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    DevLog::Write(std::string("Window: no icon surface: ") + SDL_GetError());
    return false;
  }
  SDL_SetWindowIcon(static_cast<SDL_Window*>(window), surface);  // SDL keeps its own copy
  SDL_FreeSurface(surface);
  return true;
}

void SdlWindow::MakeCurrent() {
  SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window), static_cast<SDL_GLContext>(context));
}

void SdlWindow::UpdateSize() {
  auto* sw = static_cast<SDL_Window*>(window);
  SDL_GetWindowSize(sw, &pointWidth, &pointHeight);
  SDL_GL_GetDrawableSize(sw, &drawableWidth, &drawableHeight);
  drawableWidth = std::max(1, drawableWidth);
  drawableHeight = std::max(1, drawableHeight);
  pointWidth = std::max(1, pointWidth);
  pointHeight = std::max(1, pointHeight);
  Screen::SetSize(drawableWidth, drawableHeight);
}

void SdlWindow::SetSize(int w, int h) {
  SDL_SetWindowSize(static_cast<SDL_Window*>(window), std::max(1, w), std::max(1, h));
  UpdateSize();
}

void SdlWindow::ApplyFullScreen(bool fullScreen) {
  auto* sw = static_cast<SDL_Window*>(window);
  if (SDL_SetWindowFullscreen(sw, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    DevLog::Write(std::string("Window: full screen switch failed: ") + SDL_GetError());
    Screen::ReportFullScreen((SDL_GetWindowFlags(sw) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
  }
  UpdateSize();
}

void SdlWindow::ApplySleepTimeout(int value) {
  if (value == Screen::NeverSleep) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

void SdlWindow::OpenController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) controllers.push_back(c);
}

void SdlWindow::CloseController(std::int32_t instanceId) {
  for (std::size_t i = 0; i < controllers.size(); ++i) {
    auto* c = static_cast<SDL_GameController*>(controllers[i]);
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == instanceId) {
      SDL_GameControllerClose(c);
      controllers.erase(controllers.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

namespace {

bool IsDeviceInput(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: return true;
    case SDL_WINDOWEVENT: return e.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
    default: return false;
  }
}

}  // namespace

void SdlWindow::HandleEvent(const void* raw) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
  if (deviceInputIgnored && IsDeviceInput(e)) return;
  InputState& in = Input::State();
  const float sx = static_cast<float>(drawableWidth) / static_cast<float>(pointWidth);
  const float sy = static_cast<float>(drawableHeight) / static_cast<float>(pointHeight);
  // Window points, origin top-left, to screen pixels, origin bottom-left.
  auto toScreen = [&](float x, float y) { return Vec2(x * sx, static_cast<float>(drawableHeight) - y * sy); };
  auto fingerToScreen = [&](float x, float y) {
    return Vec2(x * static_cast<float>(drawableWidth), (1.f - y) * static_cast<float>(drawableHeight));
  };
  switch (e.type) {
    case SDL_QUIT:
      closeRequested = true;
      Application::Quit();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) UpdateSize();
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        in.ReleaseAll();
        in.CancelAllTouches();
      }
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        closeRequested = true;
        Application::Quit();
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) break;
      bool down = e.type == SDL_KEYDOWN;
      KeyCode key = FromScancode(e.key.keysym.scancode);
      if (down && (key == KeyCode::F11 || (key == KeyCode::Return && (e.key.keysym.mod & KMOD_ALT)))) {
        Screen::SetFullScreen(!Screen::FullScreen());
      }
      in.SetKey(key, down);
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as touches
      in.SetMousePosition(toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      in.SetMousePosition(toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      in.SetMouseButton(MouseButtonIndex(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
#if SDL_VERSION_ATLEAST(2, 0, 18)
      Vec2 notches(e.wheel.preciseX, e.wheel.preciseY);
#else
      Vec2 notches(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y));
#endif
      // "Natural" scrolling reports the wheel turned round; the game wants the hand's direction.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      in.AddMouseScroll(notches);
      break;
    }
    case SDL_FINGERDOWN:
      in.TouchDown(TouchKey(e.tfinger.touchId, e.tfinger.fingerId), fingerToScreen(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERMOTION:
      in.TouchMove(TouchKey(e.tfinger.touchId, e.tfinger.fingerId), fingerToScreen(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERUP:
      in.TouchUp(TouchKey(e.tfinger.touchId, e.tfinger.fingerId), fingerToScreen(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: CloseController(e.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      in.SetGamepadButton(FromControllerButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    default: break;
  }
}

void SdlWindow::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(&e);
  const Uint32 flags = SDL_GetWindowFlags(static_cast<SDL_Window*>(window));
  hidden = (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0 || !(flags & SDL_WINDOW_SHOWN);
  UpdateDeviceOrientation();
}

// On a phone the display says how the device is held; on the desktop nothing is set, and the
// window's shape decides (taller than wide is portrait).
void SdlWindow::UpdateDeviceOrientation() {
  if (Application::Platform() != RuntimePlatform::Android) return;
  const int display = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(window));
  DeviceOrientation d = DeviceOrientation::Unknown;
  switch (display < 0 ? SDL_ORIENTATION_UNKNOWN : SDL_GetDisplayOrientation(display)) {
    case SDL_ORIENTATION_PORTRAIT: d = DeviceOrientation::Portrait; break;
    case SDL_ORIENTATION_PORTRAIT_FLIPPED: d = DeviceOrientation::PortraitUpsideDown; break;
    case SDL_ORIENTATION_LANDSCAPE: d = DeviceOrientation::LandscapeLeft; break;
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED: d = DeviceOrientation::LandscapeRight; break;
    default: break;
  }
  // A display that says nothing (a desktop's, under X11) leaves the window's shape to decide, for
  // the layout and the ads alike.
  if (d == DeviceOrientation::Unknown)
    Input::State().SetDeviceOrientation(std::nullopt);
  else
    Input::State().SetDeviceOrientation(d);
}

void SdlWindow::Present() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window)); }

void SdlWindow::OnBeginFrame(Scene&) {
  MakeCurrent();
  PumpEvents();
}

void SdlWindow::OnRender(Scene&) {
  // Decided here, after the frame's updates, so a capture asked for this frame still gets a picture.
  Screen::SetDrawing(!hidden || ScreenCapture::PendingCount() > 0);
}

void SdlWindow::OnPresent(Scene&) {
  if (Screen::Drawing()) Present();
  Input::State().EndFrameOnce();
}

}  // namespace sky
