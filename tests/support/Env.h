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

// The account's home folder as the game reads it: HOME, or USERPROFILE on Windows.
#ifdef _WIN32
inline constexpr const char* kHomeVariable = "USERPROFILE";
#else
inline constexpr const char* kHomeVariable = "HOME";
#endif

// Sets a variable for a scope and puts the old value (or its absence) back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name(name) {
    const char* old = std::getenv(name);
    had = old != nullptr;
    if (had) saved = old;
    SetEnv(name, value);
  }
  ~ScopedEnv() {
    if (had)
      SetEnv(name.c_str(), saved.c_str());
    else
      UnsetEnv(name.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name, saved;
  bool had = false;
};

}  // namespace sky::test
