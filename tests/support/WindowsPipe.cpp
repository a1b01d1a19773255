#include "support/WindowsPipe.h"

#ifdef _WIN32
#include <windows.h>

namespace sky::test {

WindowsPipe::WindowsPipe() {
  std::random_device rd;
  path = "\\\\.\\pipe\\skyloom-test-" + std::to_string(rd()) + std::to_string(rd());
  const std::wstring wide(path.begin(), path.end());
  HANDLE h = CreateNamedPipeW(wide.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_NOWAIT, 4, 65536, 65536, 0,
                              nullptr);
  if (h != INVALID_HANDLE_VALUE) handle = h;
}

WindowsPipe::~WindowsPipe() {
  if (handle) CloseHandle(handle);
}

std::size_t WindowsPipe::Pending() const {
  DWORD available = 0;
  if (!handle || !PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr)) return 0;
  return available;
}

}  // namespace sky::test
#endif
