// The scenario-script parser on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/ScenarioScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sky::ScenarioScript script;
  std::string error;
  if (script.Parse(std::string_view(reinterpret_cast<const char*>(data), size), error)) {
    for (const auto& c : script.Commands())
      if (c.frame < 0) __builtin_trap();  // a parsed command always has a frame to run at
  } else if (error.empty() || !script.Commands().empty()) {
    __builtin_trap();  // a refusal always says why and keeps nothing
  }
  return 0;
}
