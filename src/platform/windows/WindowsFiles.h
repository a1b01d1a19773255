#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace sky {

// RegularFile's system calls on Windows, on wide paths: what is opened is checked with
// GetFileType afterwards, so a pipe, a console or a device (NUL, COM1) is refused, and a folder
// is never opened for reading. Paths are UTF-8.
class WindowsFiles {
 public:
  enum class Kind { None, Regular, Other };
  enum class Move { Done, NameTaken, Failed };

  // Errors as RegularFile words them: "not found", "not a regular file", "cannot be read: ...".
  static bool Read(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string& error,
                   bool& tooLarge);
  static Kind KindOf(const std::string& path);
  // Creates `path` (never over anything), writes and flushes it. `exists` tells a taken name apart.
  static bool WriteNew(const std::string& path, std::string_view bytes, bool& exists, std::string& error);
  // MoveFileExW, written through; with `replace` over an existing file, without it never.
  static Move Rename(const std::string& from, const std::string& to, bool replace, std::string& error);
  static void Remove(const std::string& path);
  static long ProcessId();
  // True while that process runs, or when Windows will not say (access denied): only a process
  // known to be gone leaves files to tidy.
  static bool ProcessAlive(long pid);

 private:
  WindowsFiles() = delete;
};

}  // namespace sky
