// The name-list loader's parse step on arbitrary file contents.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto names = sky::Files::SplitLines(std::string_view(reinterpret_cast<const char*>(data), size));
  std::size_t total = 0;
  for (const auto& n : names) total += n.size();
  if (total > size) __builtin_trap();  // names are pieces of the text, never more
  return 0;
}
