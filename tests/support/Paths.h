#pragma once
#include <filesystem>
#include <string>

namespace sky::test {

// A file:// URL of an absolute local path, unescaped: file:///tmp/x, or file:///C:/Users/x on Windows.
inline std::string FileUrl(const std::filesystem::path& path) {
  const std::u8string generic = path.generic_u8string();
  const std::string text(generic.begin(), generic.end());
  return text.starts_with("/") ? "file://" + text : "file:///" + text;
}

// Two UTF-8 paths naming the same place name by name, whichever separators each was built with
// (Windows takes both / and \).
inline bool SamePath(const std::string& a, const std::string& b) {
  return std::filesystem::u8path(a).lexically_normal() == std::filesystem::u8path(b).lexically_normal();
}

}  // namespace sky::test
