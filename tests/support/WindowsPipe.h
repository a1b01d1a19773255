#pragma once
// A named pipe (both ways) that waits for a client, as Windows' nearest twin of a FIFO in a folder.
#ifdef _WIN32
#include <random>
#include <string>

namespace sky::test {

class WindowsPipe {
 public:
  WindowsPipe();
  ~WindowsPipe();
  WindowsPipe(const WindowsPipe&) = delete;
  WindowsPipe& operator=(const WindowsPipe&) = delete;

  bool Ok() const { return handle != nullptr; }
  const std::string& Path() const { return path; }  // \\.\pipe\skyloom-test-...
  // Bytes a client has written so far, without waiting.
  std::size_t Pending() const;

 private:
  std::string path;
  void* handle = nullptr;
};

}  // namespace sky::test
#endif
