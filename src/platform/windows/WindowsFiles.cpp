#include "platform/windows/WindowsFiles.h"

#include <windows.h>

#include <algorithm>

#include "platform/windows/WideText.h"

namespace sky {

namespace {
std::string Why(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string out = n && text ? WideText::ToUtf8(std::wstring_view(text, n)) : "Windows error " + std::to_string(code);
  LocalFree(text);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.'))
    out.pop_back();
  return out;
}

bool Missing(DWORD code) { return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND; }

bool IsFolderOrLink(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
}  // namespace

bool WindowsFiles::Read(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string& error,
                        bool& tooLarge) {
  tooLarge = false;
  const std::wstring wide = WideText::FromUtf8(path);
  if (IsFolderOrLink(wide)) {
    error = "not a regular file";
    return false;
  }
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    // A pipe that takes no reader still is not a file, whatever kept it from opening.
    error = Missing(code) ? "not found" : KindOf(path) == Kind::Other ? "not a regular file" : "cannot be read: " + Why(code);
    return false;
  }
  LARGE_INTEGER size{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
    CloseHandle(file);
    error = "not a regular file";
    return false;
  }
  if (size.QuadPart < 0 || static_cast<unsigned long long>(size.QuadPart) > maxBytes) {
    CloseHandle(file);
    tooLarge = true;
    return false;
  }
  // One byte past the size: a file that grew while being read still stops at the limit.
  bytes.resize(static_cast<std::size_t>(size.QuadPart) + 1);
  std::size_t done = 0;
  bool ok = true;
  while (done < bytes.size()) {
    DWORD got = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    if (!ReadFile(file, bytes.data() + done, chunk, &got, nullptr)) {
      ok = false;
      error = "cannot be read: " + Why(GetLastError());
      break;
    }
    if (got == 0) break;
    done += got;
  }
  CloseHandle(file);
  bytes.resize(done);
  if (ok && done > maxBytes) {
    tooLarge = true;
    ok = false;
  }
  if (!ok) bytes.clear();
  return ok;
}

WindowsFiles::Kind WindowsFiles::KindOf(const std::string& path) {
  const std::wstring wide = WideText::FromUtf8(path);
  if (IsFolderOrLink(wide)) return Kind::Other;
  // No access asked: enough to learn what it is, without touching a device's state.
  HANDLE file = CreateFileW(wide.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Missing(GetLastError()) ? Kind::None : Kind::Other;
  const bool disk = GetFileType(file) == FILE_TYPE_DISK;
  CloseHandle(file);
  return disk ? Kind::Regular : Kind::Other;
}

bool WindowsFiles::WriteNew(const std::string& path, std::string_view bytes, bool& exists, std::string& error) {
  exists = false;
  HANDLE file = CreateFileW(WideText::FromUtf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                            nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    exists = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
    error = "cannot create a file in its folder: " + Why(code);
    return false;
  }
  bool ok = true;
  DWORD code = 0;
  for (std::size_t done = 0; ok && done < bytes.size();) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    ok = WriteFile(file, bytes.data() + done, chunk, &written, nullptr) && written > 0;
    if (!ok) code = GetLastError() ? GetLastError() : ERROR_DISK_FULL;
    done += written;
  }
  if (ok && !FlushFileBuffers(file)) ok = false, code = GetLastError();
  if (!CloseHandle(file) && ok) ok = false, code = GetLastError();
  if (!ok) {
    DeleteFileW(WideText::FromUtf8(path).c_str());
    error = "cannot write: " + Why(code);
  }
  return ok;
}

WindowsFiles::Move WindowsFiles::Rename(const std::string& from, const std::string& to, bool replace,
                                          std::string& error) {
  const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
  if (MoveFileExW(WideText::FromUtf8(from).c_str(), WideText::FromUtf8(to).c_str(), flags)) return Move::Done;
  const DWORD code = GetLastError();
  if (!replace && (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS)) return Move::NameTaken;
  error = (replace ? "cannot replace the file: " : "cannot create the file: ") + Why(code);
  return Move::Failed;
}

void WindowsFiles::Remove(const std::string& path) { DeleteFileW(WideText::FromUtf8(path).c_str()); }

long WindowsFiles::ProcessId() { return static_cast<long>(GetCurrentProcessId()); }

bool WindowsFiles::ProcessAlive(long pid) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
  DWORD code = 0;
  const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
  CloseHandle(process);
  return running;
}

}  // namespace sky
