#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "scene/AdCatalogue.h"
#include "scene/SceneSettings.h"

namespace sky {

// What a scene file may call by name, as {"generate": "<name>", ...settings}: procedural assets
// for a field's value, and the interface's widgets for an object.
//   BodyMaterial {look: "Star" | "Rocky" | "Gas" | "Icy", color}: a body's material.
//   SatelliteIcon {name, color}, MissileIcon {name, body, fins, tip, rings?}, Disc {name, ring?}: 64 x 64 pictures, entered in the texture
//   library as `name`, which is what the field then holds.
//   AdPicture {name, size, title, line, action, top, bottom, accent, planet}: a house ad's picture.
//   Setting {name, key?}: a text of scene.json; with a key, "[Enter]  " before it.
//   HouseAds {read}: what ads.json says (HouseAdPictures).
//   Rect, Panel {color, raycastTarget, sprite, fill {method, origin}}, Text {text, fontSize, alignment, color, fontStyle}, Button {caption,
//   fontSize, color}, Slider {minValue, maxValue, value}: widgets {name, place, bindings}, laid
//   out as UiBuilder lays them out.
class SceneGenerators {
 public:
  // Enters every generator with the loader (again: the settings of this build win).
  static void RegisterAll(const SceneSettings& settings);
  // The AdPicture call that paints this entry's picture, for code that paints one itself to record.
  static nlohmann::json AdPictureCall(const AdCatalogue::Entry& entry, int width, int height, const std::string& name);

 private:
  SceneGenerators() = delete;
};

}  // namespace sky
