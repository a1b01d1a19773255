#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

namespace sky::test {

// setenv/unsetenv where the C library has them; _putenv_s on Windows, which also sets the
// process environment that SDL and child processes read.
inline void SetEnv(const char* name, const char* value, bool overwrite = true) {
#ifdef _WIN32
  if (!overwrite && std::getenv(name)) return;
  // Wide, so a UTF-8 value arrives whole whatever the code page.
  _wputenv_s(std::filesystem::u8path(name).wstring().c_str(), std::filesystem::u8path(value).wstring().c_str());
#else
  setenv(name, value, overwrite ? 1 : 0);
#endif
}

inline void UnsetEnv(const char* name) {
#ifdef _WIN32
  _wputenv_s(std::filesystem::u8path(name).wstring().c_str(), L"");  // an empty value removes it there
#else
  unsetenv(name);
#endif
}

}  // namespace sky::test
