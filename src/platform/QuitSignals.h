#pragma once

namespace sky {

// SIGINT and SIGTERM end the game: the first one asks the frame loop to stop (Pending), breaks
// blocking system calls of the main thread (no restart), and starts a one-second watchdog that
// ends the process if the loop does not get there in time; a second one ends it at once.
// On Windows the console's Ctrl+C asks as SIGINT and Ctrl+Break, closing the console, logging off
// and shutting down ask as SIGTERM, with the same watchdog on a thread of its own.
// SIGPIPE is ignored: a closed standard output fails the write instead (see StdoutLines).
class QuitSignals {
 public:
  static void Install();
  // The signal that asked to quit, or 0.
  static int Pending();
  // The exit status a run ended by Pending() returns: 128 + the signal's number.
  static int ExitStatus();
  static void ClearForTests();

 private:
  QuitSignals() = delete;
};

}  // namespace sky
