#include "platform/ProcessStart.h"

#include <windows.h>
// after windows.h, whose types it uses
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/windows/WideText.h"

namespace sky {

namespace {
bool Usable(DWORD which) {
  HANDLE h = GetStdHandle(which);
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

void AttachParentConsole() {
  // Attached even when every stream is redirected, so the console's Ctrl+C still reaches the
  // game; handles the parent passed (a pipe, a file) stay, only missing ones go to its console.
  const bool out = Usable(STD_OUTPUT_HANDLE), err = Usable(STD_ERROR_HANDLE), in = Usable(STD_INPUT_HANDLE);
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;  // started from Explorer: no console, nothing to see
  SetConsoleOutputCP(CP_UTF8);
  if (!out && std::freopen("CONOUT$", "w", stdout)) std::setvbuf(stdout, nullptr, _IOLBF, 4096);
  if (!err && std::freopen("CONOUT$", "w", stderr)) std::setvbuf(stderr, nullptr, _IONBF, 0);
  if (!in) (void)std::freopen("CONIN$", "r", stdin);
}
}  // namespace

std::vector<std::string> ProcessStart::Arguments(int argc, char** argv) {
  AttachParentConsole();
  // Lines end in \n as on every other system: logs and dumps compare byte for byte.
  for (std::FILE* stream : {stdout, stderr})
    if (_fileno(stream) >= 0) _setmode(_fileno(stream), _O_BINARY);  // none when started from Explorer
  // The wide command line: argv is in the narrow code page, which need not be UTF-8.
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  if (!wide) {
    if (argc > 1) args.assign(argv + 1, argv + argc);
    return args;
  }
  for (int i = 1; i < count; ++i) args.push_back(WideText::ToUtf8(wide[i]));
  LocalFree(wide);
  return args;
}

}  // namespace sky
