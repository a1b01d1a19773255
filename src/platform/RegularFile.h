#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace sky {

// Writes bytes to a path only when it is, or becomes, a regular file. A FIFO, device or socket
// under that name is refused without waiting: opening a FIFO for writing blocks until a reader
// comes, which may be never.
class RegularFile {
 public:
  // Creates or truncates the file. False with the reason in `error` (when given).
  static bool Write(const std::string& path, const std::uint8_t* data, std::size_t size, std::string* error = nullptr);

 private:
  RegularFile() = delete;
};

}  // namespace sky
