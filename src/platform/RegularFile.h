#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace sky {

// The one way the game opens a file by its path. Every open is non-blocking and what was opened
// is checked afterwards (a regular file, within a size), never a name checked and opened after:
// a FIFO, a device or a link to one is refused at once instead of blocking or reading without end.
//
// Writes never leave a half-written or empty file behind: the bytes go to a temporary file in
// the target's folder, are flushed with every error checked up to the close, and only then take
// the target's name. A failure leaves whatever was there before untouched.
class RegularFile {
 public:
  enum class Created { Written, NameTaken, Failed };

  // The whole file, at most maxBytes. On failure `bytes` is empty and `error` says why:
  // "not found", "not a regular file", "larger than the limit of N bytes", "cannot be read: ...".
  static bool Read(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string& error);

  // Replaces the file at `path` whole, or creates it. Something other than a regular file under
  // that name (a FIFO, a folder, a link) is left alone and refused.
  static bool Replace(const std::string& path, std::string_view bytes, std::string& error);

  // Creates `path` only if nothing at all is under that name yet, complete or not at all.
  static Created CreateNew(const std::string& path, std::string_view bytes, std::string& error);

  // Tries name(1), name(2), ... with CreateNew until one is free; bytesFor(n) is the content for
  // the n-th name (it may change with the name). Returns the path written, or empty with `error`.
  static std::string CreateFirstFree(const std::function<std::string(int)>& name,
                                     const std::function<std::string_view(int)>& bytesFor, std::string& error,
                                     int maxTries = 9999);

  // "<stem><ext>" for n = 1, "<stem><separator><n><ext>" after: "Skyloom_20240102134501_2.png".
  static std::string Numbered(std::string_view stem, std::string_view separator, int n, std::string_view ext);

 private:
  RegularFile() = delete;
};

}  // namespace sky
