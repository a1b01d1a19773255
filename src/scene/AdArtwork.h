#pragma once
#include <memory>
#include <string>

#include "platform/render/Texture.h"
#include "scene/AdCatalogue.h"

namespace sky {

// Paints a house ad's picture from its catalogue entry: a sky in the entry's colours with stars,
// a ringed planet, the title, the line and a call-to-action button. A strip (banner), a
// landscape and a portrait layout follow from the size.
class AdArtwork {
 public:
  static std::unique_ptr<Texture> Paint(const AdCatalogue::Entry& entry, int width, int height,
                                        const std::string& name);

 private:
  AdArtwork() = delete;
};

}  // namespace sky
