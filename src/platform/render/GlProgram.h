#pragma once
#include <string>
#include <string_view>

namespace sky {

// Compiling and linking a vertex + fragment shader pair in the current GL context.
class GlProgram {
 public:
  // The linked program, or 0 after one developer-log line naming `label` and the driver's log.
  static unsigned Build(const std::string& vertexSource, const std::string& fragmentSource, std::string_view label);

 private:
  GlProgram() = delete;
};

}  // namespace sky
