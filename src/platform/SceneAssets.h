#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sky {

class Tracked;

// The generator call that made each named asset ({"generate": "SatelliteIcon", "name": "Beacon
// Icon", "color": [...]}), kept so that a scene dump lists the calls its references need and a
// dump loaded again makes the same pictures before any object refers to them.
class SceneAssets {
 public:
  static void Record(const Tracked& asset, const nlohmann::json& call);
  // The call that made the asset, or nullptr when no generator did (a built-in or gone one).
  static const nlohmann::json* CallOf(const Tracked& asset);
  // The live asset that this very call made under `name`, so the same call twice paints once.
  static Tracked* Made(std::string_view name, const nlohmann::json& call);
  // Orders assets as they were made, for a dump that lists them as a file would.
  static std::uint64_t Order(const Tracked& asset);

 private:
  SceneAssets() = delete;
};

}  // namespace sky
