#pragma once

// Not in a WebAssembly build: its file size limit is a stub that limits nothing.
#if (defined(__unix__) || defined(__APPLE__)) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>

#include <csignal>

namespace sky::test {

// While it lives, no file of this process may grow past `bytes`: a write beyond fails as on a
// full disk (EFBIG instead of ENOSPC), without needing a small file system to fill.
class FullDisk {
 public:
  explicit FullDisk(rlim_t bytes = 16) {
    getrlimit(RLIMIT_FSIZE, &saved);
    previous = std::signal(SIGXFSZ, SIG_IGN);  // the failed write returns an error instead
    rlimit small = saved;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  rlimit saved{};
  void (*previous)(int) = SIG_DFL;
};

}  // namespace sky::test
#define SKY_TEST_FULL_DISK 1
#endif
