// The scene settings parser on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/DevLog.h"
#include "scene/SceneSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sky::SceneSettings s = sky::SceneSettings::FromJsonText(std::string(reinterpret_cast<const char*>(data), size),
                                                          "fuzz");
  (void)s;
  sky::DevLog::Clear();
  return 0;
}
