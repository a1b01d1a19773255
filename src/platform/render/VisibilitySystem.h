#pragma once
#include <cstddef>

#include "platform/EngineSystem.h"

namespace sky {

class Scene;

// The rendering step without a screen: places the main camera from the live rig, then marks
// which renderers of the scene any enabled camera sees (a sphere-in-frustum test on the CPU)
// and calls the becoming-visible moment on those that were not seen the frame before. The GL
// renderer runs the same pass, so headless and windowed runs agree.
class VisibilitySystem : public EngineSystem {
 public:
  void OnRender(Scene& scene) override { Run(scene); }

  // Returns how many renderers are visible.
  static std::size_t Run(Scene& scene);
};

}  // namespace sky
