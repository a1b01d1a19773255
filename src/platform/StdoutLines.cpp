/*
 * Writes and flushes one line at a time until a write fails, then refuses the rest through the
 * `closed` flag.
 */
#include "platform/StdoutLines.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sky {

namespace {
bool closed = false;
}

bool StdoutLines::Print(std::string_view line) {
  if (closed) return false;
  // A failure that leaves errno at 0 gets the plain "write failed" text below.
  errno = 0;
  bool ok = std::fwrite(line.data(), 1, line.size(), stdout) == line.size() && std::fputc('\n', stdout) != EOF &&
            std::fflush(stdout) == 0;
  if (!ok) {
    closed = true;
    // Saved first, as the calls below may change errno.
    const int err = errno;
    std::clearerr(stdout);
    std::fprintf(stderr, "skyloom: standard output is gone (%s); printing stops, the game goes on\n",
                 err ? std::strerror(err) : "write failed");
  }
  return ok;
}

bool StdoutLines::Closed() { return closed; }
void StdoutLines::ReopenForTests() { closed = false; }

}  // namespace sky
