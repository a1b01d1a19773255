#pragma once
#include <string_view>

// SKY_ASSERT(cond, msg) states a rule the code relies on; a broken rule is a programmer error.
// Debug and sanitizer builds (SKYLOOM_ASSERTS) abort on it with file:line, the condition and the
// message, where the mistake is made. Other builds write the same as one developer-log line and
// go on, so the caller's safe fallback runs. The condition is evaluated in every build.
#define SKY_ASSERT(cond, msg)                                             \
  do {                                                                    \
    if (!(cond)) ::sky::Assert::Failed(__FILE__, __LINE__, #cond, (msg)); \
  } while (false)

namespace sky {

class Assert {
 public:
  // True when a broken rule aborts (debug and sanitizer builds).
  static constexpr bool Aborts() {
#ifdef SKYLOOM_ASSERTS
    return true;
#else
    return false;
#endif
  }
  static void Failed(const char* file, int line, const char* condition, std::string_view message);

 private:
  Assert() = delete;
};

}  // namespace sky
