#pragma once
#include "platform/EngineSystem.h"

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

 private:
  RenderBackend* backend;
};

}  // namespace sky
