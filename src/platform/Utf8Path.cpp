/*
 * Converts through char8_t strings, which std::filesystem takes as UTF-8; Parent and FileName
 * convert, split and convert back, so "a/b.txt" gives "a" and "b.txt".
 */
#include "platform/Utf8Path.h"

namespace sky {

namespace fs = std::filesystem;

fs::path Utf8Path::ToPath(std::string_view text) {
  std::u8string bytes(text.begin(), text.end());
  return fs::path(bytes);
}

std::string Utf8Path::ToText(const fs::path& path) {
  const std::u8string bytes = path.u8string();
  return std::string(bytes.begin(), bytes.end());
}

std::string Utf8Path::Parent(std::string_view text) { return ToText(ToPath(text).parent_path()); }

std::string Utf8Path::FileName(std::string_view text) { return ToText(ToPath(text).filename()); }

}  // namespace sky
