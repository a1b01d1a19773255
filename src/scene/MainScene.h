#pragma once
#include "scene/SceneSettings.h"

namespace sky {

class Scene;
class UniverseManager;

// Composes the game's one scene: the universe controller and its collaborators, the galaxy and
// satellite templates, the follow camera, the start-screen vista and every menu, with the
// bindings a level designer would set in an editor.
class MainScene {
 public:
  // Reads the scene settings from the asset folder and builds the scene; returns the controller.
  static UniverseManager* Build(Scene& scene);
  static UniverseManager* Build(Scene& scene, const SceneSettings& settings);

 private:
  MainScene() = delete;
};

}  // namespace sky
