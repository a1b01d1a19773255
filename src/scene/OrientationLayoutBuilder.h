#pragma once

namespace sky {

class Object;
class Scene;

// What the scene file does not say yet of the layout for a turned or short screen: the compact
// layout's places and sizes for a short landscape canvas, and the floor under every text's size
// in portrait.
class OrientationLayoutBuilder {
 public:
  // Call once the interface under `canvas` and the orientation manager are made.
  static void Build(Scene& scene, Object& canvas);

 private:
  OrientationLayoutBuilder() = delete;
};

}  // namespace sky
