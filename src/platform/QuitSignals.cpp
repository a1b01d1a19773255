#include "platform/QuitSignals.h"

#include <SDL.h>

#include <csignal>

// Windows asks through console control events instead: windows/QuitSignals.cpp.
#ifndef _WIN32

#if defined(__linux__) || defined(__APPLE__)
#include <unistd.h>
#define SKYLOOM_POSIX_SIGNALS 1
#endif

namespace sky {

namespace {
volatile std::sig_atomic_t pending = 0;

#ifdef SKYLOOM_POSIX_SIGNALS
void OnWatchdog(int) { _exit(128 + (pending ? pending : SIGALRM)); }

void OnQuitSignal(int sig) {
  if (pending) _exit(128 + sig);  // asked twice: the player means it
  pending = sig;
  alarm(1);
}
#endif
}  // namespace

void QuitSignals::Install() {
  // SDL would put its own handlers in when a subsystem starts; ours already do its part.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
#ifdef SKYLOOM_POSIX_SIGNALS
  struct sigaction quit {};
  quit.sa_handler = OnQuitSignal;
  sigemptyset(&quit.sa_mask);
  quit.sa_flags = 0;  // no SA_RESTART: a write or wait blocked on the main thread returns
  sigaction(SIGINT, &quit, nullptr);
  sigaction(SIGTERM, &quit, nullptr);
  struct sigaction watchdog {};
  watchdog.sa_handler = OnWatchdog;
  sigemptyset(&watchdog.sa_mask);
  sigaction(SIGALRM, &watchdog, nullptr);
  // A reader of our output that went away is a failed write (StdoutLines), not the end of the game.
  std::signal(SIGPIPE, SIG_IGN);
#else
  // Plain C signals: the frame loop still notices, without the watchdog.
  auto onQuit = [](int sig) { pending = sig; };
  std::signal(SIGINT, onQuit);
  std::signal(SIGTERM, onQuit);
#endif
}

int QuitSignals::Pending() { return pending; }
int QuitSignals::ExitStatus() { return 128 + pending; }
void QuitSignals::ClearForTests() { pending = 0; }

}  // namespace sky

#endif  // _WIN32
