// The star-system file reader on arbitrary text; whatever it accepts must write back to a text
// that reads as the same design.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "scene/GalaxyFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sky::GalaxyFile::Result r = sky::GalaxyFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (r.design) {
    sky::GalaxyFile::Result again = sky::GalaxyFile::Parse(sky::GalaxyFile::Write(*r.design));
    if (!again.design || !(*again.design == *r.design)) std::abort();
  }
  return 0;
}
