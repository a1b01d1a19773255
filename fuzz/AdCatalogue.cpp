// The house-ad catalogue reader on arbitrary text; whatever it keeps must stay inside its bounds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/DevLog.h"
#include "scene/AdCatalogue.h"

namespace {

void CheckKind(const std::vector<sky::AdCatalogue::Entry>& entries) {
  if (entries.size() > sky::AdCatalogue::kMaxEntries) std::abort();
  for (const sky::AdCatalogue::Entry& e : entries) {
    for (const std::string* s : {&e.title, &e.line, &e.action}) {
      if (s->size() > sky::AdCatalogue::kMaxTextBytes) std::abort();
    }
    for (const sky::Vec4* c : {&e.top, &e.bottom, &e.accent, &e.planet}) {
      for (int i = 0; i < 4; ++i) {
        if (!std::isfinite((*c)[i])) std::abort();
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const sky::SceneSettings settings;
  const sky::AdCatalogue c = sky::AdCatalogue::FromJsonText(std::string(reinterpret_cast<const char*>(data), size),
                                                            "fuzz", settings);
  CheckKind(c.banners);
  CheckKind(c.interstitials);
  CheckKind(c.rewarded);
  if (!std::isfinite(c.bannerSeconds) || !std::isfinite(c.rewardedSeconds)) std::abort();
  sky::DevLog::Clear();
  return 0;
}
