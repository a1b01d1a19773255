#include "platform/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/DevLog.h"

namespace sky {

void Assert::Failed(const char* file, int line, const char* condition, std::string_view message) {
  const std::string text = std::string(file) + ":" + std::to_string(line) + ": " + std::string(message) + " (" +
                           condition + ")";
  if constexpr (Aborts()) {
    std::fprintf(stderr, "SKY_ASSERT failed: %s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
  } else {
    DevLog::Write("Broken rule: " + text);
  }
}

}  // namespace sky
