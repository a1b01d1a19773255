#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

// File access for the game. Failures return false and write a developer-log line.
class Files {
 public:
  static bool Exists(const std::string& path);
  static bool CreateDirectories(const std::string& path);
  // Lines end with CR LF, LF or CR; the last line needs no line end. Blank lines are kept.
  static bool ReadAllLines(const std::string& path, std::vector<std::string>& lines);
  static bool ReadAllText(const std::string& path, std::string& text);
  static bool WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size);
  static bool WriteText(const std::string& path, std::string_view text);
  // Copies a regular file over `to` (replacing it); false and logged otherwise.
  static bool Copy(const std::string& from, const std::string& to);
  static std::string Join(std::string_view folder, std::string_view name);
  // Names of the regular files directly in `folder` whose names end with `suffix`, in byte order.
  // A missing folder has no files (no log line); an unreadable one logs a line.
  static std::vector<std::string> ListFiles(const std::string& folder, std::string_view suffix);
  // Splits text at CR LF, LF and CR (CR LF is one break).
  static std::vector<std::string> SplitLines(std::string_view text);

 private:
  Files() = delete;
};

}  // namespace sky
