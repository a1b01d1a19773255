#include "platform/RegularFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define SKY_POSIX_FILES 1
#endif

// The Windows twin is windows/RegularFile.cpp.
#ifdef SKY_POSIX_FILES
namespace sky {

namespace {
void Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
}
}  // namespace

bool RegularFile::Write(const std::string& path, const std::uint8_t* data, std::size_t size, std::string* error) {
  // Non-blocking, so a FIFO fails (no reader) or opens at once (a reader) instead of waiting;
  // no truncation until fstat has shown a regular file.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    Fail(error, errno == ENXIO || errno == EISDIR
                    ? "not a regular file"
                    : "cannot open the file for writing: " + std::string(std::strerror(errno)));
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    Fail(error, "not a regular file");
    return false;
  }
  bool ok = ::ftruncate(fd, 0) == 0;
  for (std::size_t done = 0; ok && done < size;) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      ok = false;
    }
  }
  if (::close(fd) != 0) ok = false;
  if (!ok) Fail(error, "write failed");
  return ok;
}
}  // namespace sky
#endif
