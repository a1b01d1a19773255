#include "platform/Files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/DevLog.h"
#include "platform/RegularFile.h"

namespace sky {

namespace fs = std::filesystem;

bool Files::Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(fs::u8path(path), ec);
}

bool Files::CreateDirectories(const std::string& path) {
  std::error_code ec;
  const fs::path target = fs::u8path(path);
  if (path.empty()) {
    DevLog::Write("Cannot create a folder without a name");
    return false;
  }
  // One level at a time, so every folder made here is made private at once.
  // From the root ("/", or "C:\" on Windows, where a bare "C:" is not a folder one can stat).
  fs::path built = target.root_path();
  for (const fs::path& part : target.relative_path()) {
    built /= part;
    if (fs::is_directory(built, ec)) continue;
    if (!fs::create_directory(built, ec) && !fs::is_directory(built, ec)) break;
    fs::permissions(built, fs::perms::owner_all, fs::perm_options::replace, ec);
  }
  if (!fs::is_directory(target, ec)) {
    DevLog::Write("Cannot create folder " + DevLog::Quoted(path) + ": " + (ec ? ec.message() : "not a folder"));
    return false;
  }
  return true;
}

std::string Files::CopyToFreeName(const std::string& from, const std::string& to, std::string_view separator) {
  std::string bytes, error;
  if (!RegularFile::Read(from, kReadMaxBytes, bytes, error)) {
    DevLog::Write("Cannot copy " + DevLog::Quoted(from) + ": " + error);
    return {};
  }
  const fs::path p = fs::u8path(to);
  const auto stemU8 = (p.parent_path() / p.stem()).u8string();
  const auto extU8 = p.extension().u8string();
  const std::string stem(stemU8.begin(), stemU8.end()), ext(extU8.begin(), extU8.end());
  std::string written = RegularFile::CreateFirstFree(
      [&](int n) { return RegularFile::Numbered(stem, separator, n, ext); }, [&](int) { return std::string_view(bytes); },
      error);
  if (written.empty()) DevLog::Write("Cannot copy " + DevLog::Quoted(from) + " to " + DevLog::Quoted(to) + ": " + error);
  return written;
}

std::vector<std::string> Files::SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\n' && c != '\r') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

bool Files::ReadAllText(const std::string& path, std::string& text, std::size_t maxBytes) {
  std::string error;
  if (!RegularFile::Read(path, maxBytes, text, error)) {
    DevLog::Write("Cannot read " + DevLog::Quoted(path) + ": " + error);
    return false;
  }
  return true;
}

bool Files::ReadAllLines(const std::string& path, std::vector<std::string>& lines, std::size_t maxBytes) {
  std::string text;
  if (!ReadAllText(path, text, maxBytes)) return false;
  lines = SplitLines(text);
  return true;
}

bool Files::WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::string error;
  if (!RegularFile::Replace(path, std::string_view(reinterpret_cast<const char*>(data), size), error)) {
    DevLog::Write("Cannot write " + DevLog::Quoted(path) + ": " + error);
    return false;
  }
  return true;
}

bool Files::WriteText(const std::string& path, std::string_view text) {
  return WriteBytes(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::string Files::Join(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  // URLs keep forward slashes whatever the platform's rules.
  if (folder.find("://") != std::string_view::npos) {
    std::string out(folder);
    if (out.back() != '/') out += '/';
    return out + std::string(name);
  }
  auto joined = (fs::u8path(std::string(folder)) / fs::u8path(std::string(name))).u8string();
  return std::string(joined.begin(), joined.end());
}

Files::Listing Files::ListFiles(const std::string& folder, std::string_view suffix, std::size_t maxFiles) {
  Listing out;
  std::error_code ec;
  const fs::path dir = fs::u8path(folder);
  if (folder.empty() || !fs::is_directory(dir, ec)) return out;
  auto endsWith = [&](const std::string& name) {
    return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  // Names first (no stat for most entries), then the sizes and times of those that are kept only.
  std::vector<std::pair<std::string, fs::directory_entry>> named;
  fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    auto u8 = it->path().filename().u8string();
    std::string name(u8.begin(), u8.end());
    if (endsWith(name)) named.emplace_back(std::move(name), *it);
  }
  if (ec) DevLog::Write("Cannot list folder " + DevLog::Quoted(folder) + ": " + ec.message());
  std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [name, entry] : named) {
    std::error_code typeError;
    if (!entry.is_regular_file(typeError)) {
      out.notRegular.push_back(std::move(name));
      continue;
    }
    if (out.files.size() >= maxFiles) {
      ++out.leftOut;
      continue;
    }
    FileInfo info;
    info.size = entry.file_size(typeError);
    info.modified = static_cast<std::int64_t>(entry.last_write_time(typeError).time_since_epoch().count());
    info.name = std::move(name);
    out.files.push_back(std::move(info));
  }
  return out;
}

}  // namespace sky
