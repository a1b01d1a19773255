/*
 * Keeps the screen's settings in one process-wide state and forwards orientation, sleep time-out
 * and full-screen requests to the backend, if there is one. The state is written before the
 * backend is called, so a backend that reads it back sees the new value. SetBackend only stores
 * the pointer: settings made earlier are not sent to a backend that comes later.
 */
#include "platform/Screen.h"

#include <algorithm>

namespace sky {

namespace {
struct State {
  int width = 1280;
  int height = 720;
  ScreenOrientation orientation = ScreenOrientation::AutoRotation;
  int sleepTimeout = Screen::SystemSetting;
  bool fullScreen = false;
  bool drawing = true;
};
State& S() {
  static State s;
  return s;
}
ScreenBackend* backend = nullptr;
}  // namespace

int Screen::Width() { return S().width; }
int Screen::Height() { return S().height; }
void Screen::SetSize(int width, int height) {
  S().width = std::max(1, width);
  S().height = std::max(1, height);
}

ScreenOrientation Screen::Orientation() { return S().orientation; }
void Screen::SetOrientation(ScreenOrientation orientation) {
  S().orientation = orientation;
  if (backend) backend->ApplyOrientation(orientation);
}

int Screen::SleepTimeout() { return S().sleepTimeout; }
void Screen::SetSleepTimeout(int value) {
  S().sleepTimeout = value;
  if (backend) backend->ApplySleepTimeout(value);
}

bool Screen::FullScreen() { return S().fullScreen; }
void Screen::SetFullScreen(bool fullScreen) {
  if (S().fullScreen == fullScreen) return;
  S().fullScreen = fullScreen;
  if (backend) backend->ApplyFullScreen(fullScreen);
}
// After a report of true, SetFullScreen(true) returns early and only SetFullScreen(false) reaches
// the backend.
void Screen::ReportFullScreen(bool fullScreen) { S().fullScreen = fullScreen; }
bool Screen::Drawing() { return S().drawing; }
void Screen::SetDrawing(bool drawing) { S().drawing = drawing; }

// Not owned: clear it with nullptr before the backend is destroyed.
void Screen::SetBackend(ScreenBackend* b) { backend = b; }
void Screen::Reset() {
  S() = State{};
  backend = nullptr;
}

}  // namespace sky
