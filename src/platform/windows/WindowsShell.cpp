#include "platform/windows/WindowsShell.h"

#include <windows.h>
// after windows.h, whose types these use
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdint>
#include <vector>

#include "platform/Utf8Path.h"
#include "platform/windows/WideText.h"

namespace sky {

namespace {
std::string KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::string out;
  if (SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path) == S_OK && path) out = WideText::ToUtf8(path);
  CoTaskMemFree(path);  // owned by us even when the call fails
  return out;
}

std::string Environment(const wchar_t* name) {
  // Wide, so a user name outside the code page survives.
  DWORD n = GetEnvironmentVariableW(name, nullptr, 0);
  if (n == 0) return {};
  std::wstring value(n, L'\0');
  n = GetEnvironmentVariableW(name, value.data(), n);
  value.resize(n);
  return WideText::ToUtf8(value);
}
}  // namespace

std::string WindowsShell::ExecutableFolder() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) return Utf8Path::Parent(WideText::ToUtf8(std::wstring_view(buffer.data(), n)));
    if (buffer.size() >= 32768) return {};  // longer than any Windows path
    buffer.resize(buffer.size() * 2);
  }
}

std::string WindowsShell::RoamingAppData() {
  std::string env = Environment(L"APPDATA");
  return env.empty() ? KnownFolder(FOLDERID_RoamingAppData) : env;
}

std::string WindowsShell::LocalAppData() {
  std::string env = Environment(L"LOCALAPPDATA");
  return env.empty() ? KnownFolder(FOLDERID_LocalAppData) : env;
}

std::string WindowsShell::Pictures() { return KnownFolder(FOLDERID_Pictures); }

bool WindowsShell::OpenLink(const std::string& url) {
  const std::wstring wide = WideText::FromUtf8(url);
  auto r = reinterpret_cast<std::intptr_t>(ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return r > 32;  // the call's documented success threshold
}

}  // namespace sky
