#include "platform/MainLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/Persistence.h"

namespace sky {

#ifdef __EMSCRIPTEN__
namespace {
struct Loop {
  std::function<bool()> frame;
  std::function<void()> end;
};

void Step(void* arg) {
  auto* loop = static_cast<Loop*>(arg);
  const bool more = loop->frame();
  Persistence::Flush();
  if (more) return;
  emscripten_cancel_main_loop();
  loop->end();
  delete loop;
}
}  // namespace

bool MainLoop::ReturnsBeforeFrames() { return true; }

void MainLoop::Run(std::function<bool()> frame, std::function<void()> end) {
  // 0 frames per second: the browser's animation frames, so a hidden tab pauses the game.
  emscripten_set_main_loop_arg(Step, new Loop{std::move(frame), std::move(end)}, 0, 0);
}
#else
bool MainLoop::ReturnsBeforeFrames() { return false; }

void MainLoop::Run(std::function<bool()> frame, std::function<void()> end) {
  while (frame()) {
  }
  end();
}
#endif

}  // namespace sky
