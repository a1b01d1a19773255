#include "platform/AssetReader.h"

#include <cctype>

#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/RegularFile.h"
#include "platform/WebRequest.h"

namespace sky {

namespace {
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

std::string AssetReader::Locate(std::string_view relative) {
  const std::string folder = Application::AssetFolder();
  if (IsUrl(folder)) return Files::Join(folder, relative);
  // Relative names use '/', whatever the platform's separator.
  std::string out = folder;
  std::size_t start = 0;
  while (start <= relative.size()) {
    std::size_t slash = relative.find('/', start);
    if (slash == std::string_view::npos) slash = relative.size();
    out = Files::Join(out, relative.substr(start, slash - start));
    start = slash + 1;
  }
  return out;
}

std::optional<std::string> AssetReader::LocalPath(std::string_view location) {
  if (!IsUrl(location)) return std::string(location);
  constexpr std::string_view kFile = "file://";
  if (location.size() < kFile.size()) return std::nullopt;
  for (std::size_t i = 0; i < kFile.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(location[i])) != kFile[i]) return std::nullopt;
  std::string_view rest = location.substr(kFile.size());
  // file://host/path: only this machine's own files are local.
  if (rest.starts_with("localhost/"))
    rest.remove_prefix(9);
  else if (!rest.empty() && rest.front() != '/')
    return std::nullopt;
  std::string path = PercentDecode(rest);
#ifdef _WIN32
  if (path.size() >= 3 && path[0] == '/' && path[2] == ':') path.erase(0, 1);  // file:///C:/...
#endif
  return path;
}

bool AssetReader::ReadNow(const std::string& location, std::size_t maxBytes, std::string& text, std::string& error) {
  text.clear();
  error.clear();
  if (auto path = LocalPath(location)) return RegularFile::Read(*path, maxBytes, text, error);
#ifdef __EMSCRIPTEN__
  // A page cannot wait for a web server; only the requests of timed routines (Fetch) go there.
  error = "a web asset folder is read only by requests whose answer comes in a later frame";
  return false;
#endif
  std::shared_ptr<WebRequest> request = WebRequest::Get(location, maxBytes);
  if (!request->WaitFinished(kBlockingSeconds)) {
    error = "no answer within " + std::to_string(static_cast<int>(kBlockingSeconds)) + " seconds";
    return false;
  }
  if (!request->Succeeded()) {
    error = request->Error();
    return false;
  }
  text = request->Text();
  return true;
}

std::shared_ptr<WebRequest> AssetReader::Fetch(const std::string& location, std::size_t maxBytes) {
  return WebRequest::Get(location, maxBytes);
}

}  // namespace sky
