#pragma once
#include <string>

#include "scene/SceneSettings.h"

namespace sky {

class Scene;
class UniverseManager;

// Builds the game's one scene from its scene file (scenes/main.json of the asset folder): the
// camera rig, the start vista, the universe and its galaxy anchor are data; the sections the file
// names with {"build": ...} (the satellite templates, the interface and its bindings) are still
// composed here.
class MainScene {
 public:
  // Reads the scene settings from the asset folder and builds the shipped scene; returns the
  // controller (none, after a dev: line, when the scene file is at fault).
  static UniverseManager* Build(Scene& scene);
  static UniverseManager* Build(Scene& scene, const SceneSettings& settings);

  struct Built {
    bool ok = false;
    std::string error;  // the scene file's one fault, with its path
    UniverseManager* universe = nullptr;
  };
  // Builds another scene file (--scene): a fault leaves the scene as it was.
  static Built BuildFile(Scene& scene, const SceneSettings& settings, const std::string& file);
  static std::string ShippedFile();

 private:
  MainScene() = delete;
};

}  // namespace sky
