#pragma once

namespace sky {

// The procedural assets a scene file may call by name, as {"generate": "<name>", ...settings}.
//   BodyMaterial {look: "Star" | "Rocky" | "Gas" | "Icy", color: [r, g, b, a]}: a body's material.
class SceneGenerators {
 public:
  // Enters every generator with the loader; safe to call again.
  static void RegisterAll();

 private:
  SceneGenerators() = delete;
};

}  // namespace sky
