#include "platform/Persistence.h"

#include <atomic>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace sky {

namespace {
std::atomic<bool> changed{false};
}  // namespace

void Persistence::Changed() { changed.store(true); }
bool Persistence::Pending() { return changed.load(); }

void Persistence::Flush() {
  if (!changed.exchange(false)) return;
#ifdef __EMSCRIPTEN__
  // The page runs one copy at a time and another after it when more changed meanwhile.
  EM_ASM({
    if (Module.skyloomPage) Module.skyloomPage.saveData();
  });
#endif
}

}  // namespace sky
