#include "platform/Files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/DevLog.h"
#include "platform/Persistence.h"

namespace sky {

namespace fs = std::filesystem;

bool Files::Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(fs::u8path(path), ec);
}

bool Files::CreateDirectories(const std::string& path) {
  std::error_code ec;
  fs::create_directories(fs::u8path(path), ec);
  if (ec || !fs::is_directory(fs::u8path(path), ec)) {
    DevLog::Write("Cannot create folder '" + path + "': " + (ec ? ec.message() : "not a folder"));
    return false;
  }
  return true;
}

bool Files::Copy(const std::string& from, const std::string& to) {
  std::error_code ec;
  if (!fs::is_regular_file(fs::u8path(from), ec)) {
    DevLog::Write("Cannot copy '" + from + "': not a file");
    return false;
  }
  // Only a regular file is replaced: a FIFO or device under that name would block or leak.
  if (fs::exists(fs::u8path(to), ec) && !fs::is_regular_file(fs::u8path(to), ec)) {
    DevLog::Write("Cannot copy to '" + to + "': something other than a file is there");
    return false;
  }
  fs::copy_file(fs::u8path(from), fs::u8path(to), fs::copy_options::overwrite_existing, ec);
  if (ec) {
    DevLog::Write("Cannot copy '" + from + "' to '" + to + "': " + ec.message());
    return false;
  }
  Persistence::Changed();
  return true;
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

bool Files::ReadAllText(const std::string& path, std::string& text) {
  std::ifstream in(fs::u8path(path), std::ios::binary);
  if (!in) {
    DevLog::Write("Cannot read '" + path + "'");
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

bool Files::ReadAllLines(const std::string& path, std::vector<std::string>& lines) {
  std::string text;
  if (!ReadAllText(path, text)) return false;
  lines = SplitLines(text);
  return true;
}

bool Files::WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(fs::u8path(path), std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) {
    DevLog::Write("Cannot write '" + path + "'");
    return false;
  }
  Persistence::Changed();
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

std::vector<std::string> Files::ListFiles(const std::string& folder, std::string_view suffix) {
  std::vector<std::string> names;
  std::error_code ec;
  const fs::path dir = fs::u8path(folder);
  if (folder.empty() || !fs::is_directory(dir, ec)) return names;
  fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    auto u8 = it->path().filename().u8string();
    std::string name(u8.begin(), u8.end());
    if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      names.push_back(std::move(name));
  }
  if (ec) DevLog::Write("Cannot list folder '" + folder + "': " + ec.message());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace sky
