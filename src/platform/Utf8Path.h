#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace sky {

// The one crossing between the game's UTF-8 strings and file system paths. A plain
// std::filesystem::path(std::string) reads the bytes in the system's narrow code page on Windows,
// so "Zoë" would name another folder there; these conversions are UTF-8 on every system.
class Utf8Path {
 public:
  static std::filesystem::path ToPath(std::string_view text);
  static std::string ToText(const std::filesystem::path& path);
  // The folder part and the last name of a UTF-8 path, in UTF-8.
  static std::string Parent(std::string_view text);
  static std::string FileName(std::string_view text);

 private:
  Utf8Path() = delete;
};

}  // namespace sky
