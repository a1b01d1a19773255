#include "platform/QuitSignals.h"

#include <SDL.h>
#include <windows.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace sky {

namespace {
std::atomic<int> pending{0};

[[noreturn]] void EndNow(int sig) {
  std::fflush(nullptr);
  std::_Exit(128 + sig);
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
  const int sig = event == CTRL_C_EVENT ? SIGINT : SIGTERM;
  int expected = 0;
  if (!pending.compare_exchange_strong(expected, sig)) EndNow(sig);  // asked twice: the player means it
  std::thread([] {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EndNow(pending.load());
  }).detach();
  // Close, logoff and shutdown end the process when the handler returns; waiting here gives the
  // frame loop its second (the watchdog ends it otherwise).
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
    std::this_thread::sleep_for(std::chrono::seconds(2));
  return TRUE;
}
}  // namespace

void QuitSignals::Install() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

int QuitSignals::Pending() { return pending.load(); }
int QuitSignals::ExitStatus() { return 128 + pending.load(); }
void QuitSignals::ClearForTests() { pending = 0; }

}  // namespace sky
