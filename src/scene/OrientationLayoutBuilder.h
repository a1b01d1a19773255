#pragma once

namespace sky {

class GameOrientationManager;
class Object;
class Scene;

// Gives every screen of the interface a portrait layout beside the landscape one it was built
// with, switched by orientation reactions; the button columns re-flow, so widgets added to
// them later find a place of their own.
class OrientationLayoutBuilder {
 public:
  // Call once the interface under `canvas` is complete; returns the scene's orientation manager.
  static GameOrientationManager* Build(Scene& scene, Object& canvas);

 private:
  OrientationLayoutBuilder() = delete;
};

}  // namespace sky
