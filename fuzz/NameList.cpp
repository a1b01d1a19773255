// The name-list loader's parse step on arbitrary file contents, as read from a folder.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "orbits/NameList.h"
#include "platform/DevLog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto names = sky::NameList::Parse(std::string_view(reinterpret_cast<const char*>(data), size), true, "fuzz");
  if (names.size() > sky::NameList::kMaxNames) __builtin_trap();
  for (const auto& n : names)
    if (n.size() > sky::NameList::kMaxNameBytes) __builtin_trap();
  sky::DevLog::Clear();
  return 0;
}
