#include "platform/RegularFile.h"

#include <windows.h>

#include <algorithm>

#include "platform/windows/WideText.h"

namespace sky {

namespace {
void Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
}
}  // namespace

bool RegularFile::Write(const std::string& path, const std::uint8_t* data, std::size_t size, std::string* error) {
  const std::wstring wide = WideText::FromUtf8(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    Fail(error, "not a regular file");
    return false;
  }
  // Opened without truncation: a pipe or device (NUL, CON, COM1) under that name is refused once
  // GetFileType has named it, before anything is changed.
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    Fail(error, "cannot open the file for writing: Windows error " + std::to_string(GetLastError()));
    return false;
  }
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    Fail(error, "not a regular file");
    return false;
  }
  bool ok = SetEndOfFile(file) != 0;
  for (std::size_t done = 0; ok && done < size;) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
    DWORD written = 0;
    ok = WriteFile(file, data + done, chunk, &written, nullptr) != 0 && written > 0;
    done += written;
  }
  if (!CloseHandle(file)) ok = false;
  if (!ok) Fail(error, "write failed");
  return ok;
}

}  // namespace sky
