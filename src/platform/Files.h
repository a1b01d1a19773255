#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

// File access for the game, through RegularFile: reads are size-capped and never block on a FIFO or
// device, writes replace a file whole or not at all. Failures return false and write a
// developer-log line.
class Files {
 public:
  static constexpr std::size_t kReadMaxBytes = 64u << 20;

  // Whether a regular file is there now; for what to show, never as a check before opening.
  static bool Exists(const std::string& path);
  // Creates the missing folders of `path`; those it creates are the owner's alone (0700), as
  // the game's data and cache folders must be.
  static bool CreateDirectories(const std::string& path);
  // Lines end with CR LF, LF or CR; the last line needs no line end. Blank lines are kept.
  static bool ReadAllLines(const std::string& path, std::vector<std::string>& lines,
                           std::size_t maxBytes = kReadMaxBytes);
  static bool ReadAllText(const std::string& path, std::string& text, std::size_t maxBytes = kReadMaxBytes);
  static bool WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size);
  static bool WriteText(const std::string& path, std::string_view text);
  // Copies a regular file to `to`, or, when that name is taken, to the first free one of
  // "<stem><separator>2<ext>", "<stem><separator>3<ext>", ...; never replaces a file. Returns the
  // path written, or empty (logged).
  static std::string CopyToFreeName(const std::string& from, const std::string& to, std::string_view separator);
  static std::string Join(std::string_view folder, std::string_view name);
  struct FileInfo {
    std::string name;
    std::uintmax_t size = 0;
    std::int64_t modified = 0;  // the file's time, in the file system's own ticks
    bool operator==(const FileInfo&) const = default;
  };
  struct Listing {
    std::vector<FileInfo> files;          // regular files, in byte order of their names, at most maxFiles
    std::vector<std::string> notRegular;  // names with the suffix that are something else (FIFOs, folders)
    std::size_t leftOut = 0;              // regular files past maxFiles
  };
  // The files directly in `folder` whose names end with `suffix`. A missing folder has no files
  // (no log line); an unreadable one logs a line.
  static Listing ListFiles(const std::string& folder, std::string_view suffix,
                           std::size_t maxFiles = static_cast<std::size_t>(-1));
  // Splits text at CR LF, LF and CR (CR LF is one break).
  static std::vector<std::string> SplitLines(std::string_view text);

 private:
  Files() = delete;
};

}  // namespace sky
