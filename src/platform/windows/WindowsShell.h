#pragma once
#include <string>

namespace sky {

// The Windows shell's answers to where things live and how a link opens. Paths are UTF-8.
class WindowsShell {
 public:
  // The folder of the running .exe (GetModuleFileNameW), empty when it cannot be read.
  static std::string ExecutableFolder();
  // %APPDATA%, else the roaming application data Known Folder.
  static std::string RoamingAppData();
  // %LOCALAPPDATA%, else the local application data Known Folder.
  static std::string LocalAppData();
  // The user's Pictures Known Folder; empty when the shell has none.
  static std::string Pictures();
  // Hands the link to its registered handler as one argument, never through a command line.
  static bool OpenLink(const std::string& url);

 private:
  WindowsShell() = delete;
};

}  // namespace sky
