#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scene/GalaxyTemplates.h"

namespace sky {

// A star-system design as a JSON text, one file a system (documented in data/galaxies/README.md).
// Reading checks every field and names the first one that is wrong; writing gives back a text that
// reads into the very same design.
class GalaxyFile {
 public:
  static constexpr std::size_t kMaxBytes = 1u << 20;
  static constexpr std::size_t kMaxBodies = 500;
  static constexpr std::size_t kMaxNameChars = 256;  // generated names join two list names of up to 64
  static constexpr int kMaxParentLevels = 8;  // a moon of a moon of ... at most this deep
  static constexpr int kFormat = 1;

  struct Result {
    std::optional<GalaxyTemplates::GalaxyDesign> design;  // empty when the text was refused
    std::string error;                                    // "bodies[3].orbit.eccentricity: must be in [0, 1)"
    std::vector<std::string> notes;                       // fields that were ignored, one line each
  };

  static Result Parse(std::string_view text);
  static std::string Write(const GalaxyTemplates::GalaxyDesign& design);

  static const char* LookName(GalaxyTemplates::Look look);

 private:
  GalaxyFile() = delete;
};

}  // namespace sky
