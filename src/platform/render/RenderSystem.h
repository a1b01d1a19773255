#pragma once
#include "platform/EngineSystem.h"
#include "platform/Hook.h"

namespace sky {

class RenderBackend;

// The rendering step: visibility, then the backend's drawing (nothing with no backend, or while
// the screen is not being drawn).
class RenderSystem : public EngineSystem {
 public:
  explicit RenderSystem(RenderBackend* backend = nullptr) : backend(backend) {}
  void SetBackend(RenderBackend* b) { backend = b; }
  RenderBackend* Backend() const { return backend; }
  void OnRender(Scene& scene) override;
  // Each frame once the cameras are placed and before anything is drawn (with or without a
  // window): screen-space work that must match this frame's view, such as labels beside bodies.
  static Hook<Scene&>& CamerasPlaced();

 private:
  RenderBackend* backend;
};

}  // namespace sky
